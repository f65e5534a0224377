#include "game/enemies/loot_projectile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
constexpr std::pair<const char*, LootType> kLootTypes[] = {
    {"BigMoney", LootType::BigMoney}, {"MediumMoney", LootType::MediumMoney}, {"SmallMoney", LootType::SmallMoney},
    {"Medicine", LootType::Medicine}, {"Syringe", LootType::Syringe},         {"Ankh", LootType::Ankh}};
}  // namespace

void LootProjectile::Describe(gl::Fields<LootProjectile>& f) {
  // "type" names the behaviour in a document, so the kind of loot is "lootType" there.
  f.Value("lootType", &LootProjectile::type).Required();
  f.Value("coins", &LootProjectile::coins).Range(0, 1000000);
  f.Value("seconds", &LootProjectile::seconds).Range(0, 3600);
  f.Value("leftEdgeInset", &LootProjectile::leftEdgeInset);
  f.Value("speed", &LootProjectile::speed);
  f.Value("removeMargin", &LootProjectile::removeMargin);
  f.Value("fadeFrom", &LootProjectile::fadeFrom).Range(0, 2);
  f.Value("fadeTo", &LootProjectile::fadeTo).Range(0, 2);
  f.Refs("fadeSprites", &LootProjectile::fadeSprites).AtLeast(1);
  f.State("paid", &LootProjectile::paid_);
}

void LootProjectile::Meet(PlayerManager& player, gl::Camera& cam) {
  target_ = &player;
  cam_ = &cam;
}

void LootProjectile::OnStart() {
  // 1. Handed over by its maker; loot nobody handed anything is a fault of its maker.
  if (!target_ || !cam_)
    throw std::logic_error(object().name() + ": loot made without the player and the camera (DropLoot hands them over)");
  // 2. It pays at once, whether or not it is ever seen.
  Reward(*target_);
  paid_ = true;
  for (auto& sprite : fadeSprites) alphas_.push_back(sprite->tint.a);
  Fade();
}

void LootProjectile::Fade() {
  const float y = cam_->WorldToViewport(object().Position()).y;
  const float left = fadeTo > fadeFrom ? std::clamp((fadeTo - y) / (fadeTo - fadeFrom), 0.0f, 1.0f) : (y < fadeTo ? 1.0f : 0.0f);
  for (std::size_t i = 0; i < fadeSprites.size(); ++i)
    fadeSprites[i]->tint.a = static_cast<std::uint8_t>(std::lround(alphas_[i] * left));
}

void LootProjectile::Reward(PlayerManager& player) {
  scene().Channel<LootPickedUp>().Raise({type, IsMoney(type) ? coins : 0});
  if (IsMoney(type)) return;
  // A power-up does nothing for a dead player: it would outlast the death
  // (or, for medicine, revive a player no one continued).
  if (player.health() < 1) return;
  switch (type) {
    case LootType::Medicine: player.Heal(); return;
    case LootType::Syringe: player.AddDoubleSpeed(seconds); return;
    case LootType::Ankh: player.GrantInvulnerability(seconds); return;
    default: return;
  }
}

void LootProjectile::OnFrame() {
  // 1. Kept on screen: fallen behind, it is carried just inside the left edge.
  gl::Vec3 at = object().Position();
  if (cam_->WorldToViewport({at.x - leftEdgeInset, at.y, at.z}).x <= 0) {
    at.x = cam_->ViewportToWorld({0, 0, 0}).x + leftEdgeInset;
    object().SetPosition(at);
  }
  // 2. Paid and out of sight above the screen: its job is done.
  if (cam_->WorldToViewport({at.x, at.y - removeMargin, at.z}).y >= 1) {
    scene().Destroy(object());
    return;
  }
  // 3. Rising, straight up (loot is made unrotated),
  object().Translate({0, speed * scene().FrameTime(), 0});
  // 4. and fading as it nears the HUD band.
  Fade();
}

gl::Object& DropLoot(gl::Scene& scene, PlayerManager& player, gl::Camera& cam, const gl::ObjectTemplate& loot, gl::Vec3 at) {
  gl::Object& made = *scene.Instantiate(loot, at, 0);
  auto* l = made.Get<LootProjectile>();
  if (!l) throw std::logic_error("template \"" + loot.name + "\" is no loot");
  l->Meet(player, cam);
  player.PlayPickSound(IsMoney(l->type));
  return made;
}

int EnemyDropEntry(int r, const std::vector<int>& upTo) {
  for (std::size_t i = 0; i < upTo.size(); ++i)
    if (r <= upTo[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace game

namespace gl {
MemberSetter<game::LootType> Codec<game::LootType>::Parse(const Json& j, FieldContext&) {
  if (!j.is_string()) codec_detail::Fail("expected the name of a kind of loot, got " + codec_detail::TypeName(j));
  for (auto& [name, kind] : game::kLootTypes)
    if (j.get<std::string>() == name) return [kind = kind](game::LootType& m, Object* const*) { m = kind; };
  codec_detail::Fail("no kind of loot \"" + j.get<std::string>() + "\" (BigMoney, MediumMoney, SmallMoney, Medicine, Syringe or Ankh)");
}

Json Codec<game::LootType>::Dump(const game::LootType& m) {
  for (auto& [name, kind] : game::kLootTypes)
    if (m == kind) return name;
  return nullptr;
}
}  // namespace gl
