#include "game/enemies/loot_projectile.h"

#include <utility>

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// What each kind pays: the game's table of loot, the same for every dropper.
constexpr int kBigMoney = 50;
constexpr int kMediumMoney = 25;
constexpr int kSmallMoney = 10;
constexpr float kSyringeSeconds = 5;
constexpr float kAnkhSeconds = 5;
// Loot behind the screen is carried this far inside its left edge.
constexpr float kLeftEdgeInset = 0.6f;
// An enemy's loot appears this far ahead of where it died.
constexpr float kEnemyDropOffset = 0.5f;

constexpr std::pair<const char*, LootType> kLootTypes[] = {
    {"BigMoney", LootType::BigMoney}, {"MediumMoney", LootType::MediumMoney}, {"SmallMoney", LootType::SmallMoney},
    {"Medicine", LootType::Medicine}, {"Syringe", LootType::Syringe},         {"Ankh", LootType::Ankh}};
}  // namespace

void LootProjectile::Describe(gl::Fields<LootProjectile>& f) {
  // "type" names the behaviour in a document, so the kind of loot is "lootType" there.
  f.Value("lootType", &LootProjectile::type).Required();
  f.Value("speed", &LootProjectile::speed);
  f.Value("removeMargin", &LootProjectile::removeMargin);
  f.State("paid", &LootProjectile::paid_);
}

void LootProjectile::OnStart() {
  // 1. Loot is made at run time: it finds the player and the camera as such objects do.
  gl::Object* p = scene().FindWithTag("Player");
  target_ = p ? p->Get<PlayerManager>() : nullptr;
  cam_ = gl::Camera::Main(scene());
  // 2. It pays at once, whether or not it is ever seen.
  if (target_) Reward(*target_);
  paid_ = true;
}

void LootProjectile::Reward(PlayerManager& player) {
  switch (type) {
    case LootType::BigMoney: player.uiManager->AddCoins(kBigMoney); return;
    case LootType::MediumMoney: player.uiManager->AddCoins(kMediumMoney); return;
    case LootType::SmallMoney: player.uiManager->AddCoins(kSmallMoney); return;
    default: break;
  }
  // A power-up does nothing for a dead player: it would outlast the death
  // (or, for medicine, revive a player no one continued).
  if (player.health() < 1) return;
  switch (type) {
    case LootType::Medicine: player.Heal(); return;
    case LootType::Syringe: player.AddDoubleSpeed(kSyringeSeconds); return;
    case LootType::Ankh: player.GrantInvulnerability(kAnkhSeconds); return;
    default: return;
  }
}

void LootProjectile::OnFrame() {
  if (cam_) {
    // 1. Kept on screen: fallen behind, it is carried just inside the left edge.
    gl::Vec3 at = object().Position();
    if (cam_->WorldToViewport({at.x - kLeftEdgeInset, at.y, at.z}).x <= 0) {
      at.x = cam_->ViewportToWorld({0, 0, 0}).x + kLeftEdgeInset;
      object().SetPosition(at);
    }
    // 2. Paid and out of sight above the screen: its job is done.
    if (cam_->WorldToViewport({at.x, at.y - removeMargin, at.z}).y >= 1) {
      scene().Destroy(object());
      return;
    }
  }
  // 3. Rising, straight up (loot is made unrotated).
  object().Translate({0, speed * scene().FrameTime(), 0});
}

gl::Object* DropLoot(gl::Scene& scene, PlayerManager& player, const gl::TemplateRef& loot, gl::Vec3 at) {
  if (!loot) return nullptr;
  gl::Object* made = scene.Instantiate(*loot, at, 0);
  auto* l = made ? made->Get<LootProjectile>() : nullptr;
  player.PlayPickSound(!l || IsMoney(l->type));
  return made;
}

int EnemyDropEntry(int r) {
  // 1-16, 17-33, 34-49: coins; 50-59, 60-69, 70-79: power-ups; the rest nothing.
  constexpr int kUpTo[] = {16, 33, 49, 59, 69, 79};
  for (int i = 0; i < 6; ++i)
    if (r <= kUpTo[i]) return i;
  return -1;
}

gl::Object* EnemyDrop(gl::Scene& scene, PlayerManager& player, gl::Vec3 where, const std::vector<gl::TemplateRef>& drops,
                      float dropY) {
  if (drops.empty()) return nullptr;
  const int entry = EnemyDropEntry(scene.random().Range(1, 101));
  if (entry < 0 || entry >= static_cast<int>(drops.size())) return nullptr;
  return DropLoot(scene, player, drops[static_cast<std::size_t>(entry)], {where.x + kEnemyDropOffset, dropY, where.z});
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
