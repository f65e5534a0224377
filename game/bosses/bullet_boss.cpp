#include "game/bosses/bullet_boss.h"

#include <algorithm>
#include <utility>

#include "game/bosses/boss_frame.h"
#include "game/bosses/spider_manager.h"
#include "game/player/player_manager.h"
#include "platform/anim/animation.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/scene.h"
#include "platform/core/sprite_renderer.h"

namespace game {

namespace {
// The projectile kinds by their names in documents.
constexpr std::pair<const char*, BulletBossType> kTypes[] = {
    {"Web", BulletBossType::Web}, {"Fireball", BulletBossType::Fireball}, {"NyaFire", BulletBossType::NyaFire}};

void SetAlpha(gl::Object& o, std::uint8_t a) {
  if (auto* picture = o.Get<gl::SpriteRenderer>()) picture->tint.a = a;
  for (gl::Object* c : o.children()) SetAlpha(*c, a);
}
}  // namespace

void BulletBoss::Describe(gl::Fields<BulletBoss>& f) {
  f.Value("bulletSpeed", &BulletBoss::bulletSpeed);
  f.Value("lifetime", &BulletBoss::lifeSpan).Required();
  f.Value("holdTime", &BulletBoss::holdTime);
  f.Value("rightSpeed", &BulletBoss::rightSpeed);
  f.Value("leftSpeed", &BulletBoss::leftSpeed);
  f.State("init", &BulletBoss::init_);
  f.State("hit", &BulletBoss::hit_);
  f.State("holding", &BulletBoss::holding_);
  f.State("type", &BulletBoss::type_);
  f.State("dir", &BulletBoss::dir_);
  f.State("fadeLeft", &BulletBoss::fadeLeft_);
}

void BulletBoss::InitializeBullet(float dir, SpiderManager* spiderr, BulletBossType typee) {
  type_ = typee;
  init_ = true;
  bulletSpeed *= dir;
  spider_ = spiderr;
  StartTask(DestroyMe());
}

void BulletBoss::InitializeBulletHunter(int dirr, BulletBossType typee, PlayerManager& playerr) {
  type_ = typee;
  init_ = true;
  dir_ = dirr;
  if (dirr == 1) {
    gl::Vec3 s = object().localScale();
    object().SetLocalScale({-s.x, s.y, s.z});
  }
  player_ = &playerr;
  StartTask(DestroyMe());
}

void BulletBoss::InitializeBulletNya(float dir, BulletBossType typee) {
  init_ = true;
  type_ = typee;
  bulletSpeed *= dir;
  StartTask(DestroyMe());
}

float BulletBoss::FlightSpeed() const {
  if (!init_ || hit_) return 0;
  if (type_ == BulletBossType::Fireball) return dir_ == 1 ? rightSpeed : leftSpeed;
  return bulletSpeed;
}

void BulletBoss::OnFrame() {
  // Along its own right axis: a turned launch marker turns the path.
  if (init_ && !hit_) object().Translate({FlightSpeed() * scene().FrameTime(), 0, 0});
  // Fading: its pictures thin out, then it is gone.
  if (fadeLeft_ <= 0) return;
  fadeLeft_ -= scene().FrameTime();
  const float shown = std::clamp(fadeLeft_ / fadeTime_, 0.0f, 1.0f);
  SetAlpha(object(), static_cast<std::uint8_t>(255 * shown));
  if (fadeLeft_ <= 0) scene().Destroy(object());
}

void BulletBoss::FadesWith(BossFrame& boss) {
  boss.Fell.Subscribe(*this, [this, &boss] {
    // A web that already holds the player lets go in its own time.
    if (!hit_) Fade(boss.rules().fadeTime);
  });
}

void BulletBoss::Dismiss(float seconds) {
  Release();
  if (hit_) scene().Destroy(object());
  else Fade(seconds);
}

void BulletBoss::Fade(float seconds) {
  if (fadeLeft_ > 0) return;
  fadeTime_ = std::max(seconds, 1e-3f);
  fadeLeft_ = fadeTime_;
}

void BulletBoss::OnContactBegin(const gl::Contact& contact) {
  // Only the player is in the mask; a dead one is passed by.
  auto* player = contact.other.Get<PlayerManager>();
  if (!player || hit_ || fading()) return;
  // 1. The player's damage rule judges it: dodged, untouchable or taken by the
  //    first-hit protection, it flies on.
  const HitKind kind = type_ == BulletBossType::Web ? HitKind::Web : HitKind::BossShot;
  if (player->TakeHit({kind, object().name(), dir_}) != HitOutcome::Struck) return;
  // 2. It strikes: a web holds, fire is spent.
  hit_ = true;
  if (type_ == BulletBossType::Web) {
    Hit(*player);
    return;
  }
  scene().Destroy(object());
}

void BulletBoss::Hit(PlayerManager& player) {
  // 1. The web's own look of a catch.
  if (auto* anim = object().Get<gl::Animator>()) anim->SetTrigger("Hit");
  // 2. The Spider knows which web holds the player.
  if (spider_) spider_->SetLastWeb(object());
  // 3. The hold.
  player_ = &player;
  player.WebHold();
  holding_ = true;
  StartTask(WebWaitCoro());
}

gl::TimedTask BulletBoss::WebWaitCoro() {
  // 1. The hold lasts its time.
  co_await gl::Wait(holdTime);
  // 2. The player is let go, and the web goes.
  Release();
  scene().Destroy(object());
}

void BulletBoss::Release() {
  if (!holding_) return;
  holding_ = false;
  if (player_) player_->WebRelease();
  if (spider_) spider_->ClearLastWeb(object());
}

gl::TimedTask BulletBoss::DestroyMe() {
  co_await gl::Wait(lifeSpan);
  scene().Destroy(object());
}

void BulletBoss::OnDestroyed() {
  // Gone while holding (its lifetime ran out first, the scene was cleared):
  // the hold ends with it.
  Release();
}

}  // namespace game

namespace gl {

MemberSetter<game::BulletBossType> Codec<game::BulletBossType>::Parse(const Json& j, FieldContext&) {
  if (!j.is_string()) codec_detail::Fail("expected Web, Fireball or NyaFire, got " + codec_detail::TypeName(j));
  for (auto& [name, kind] : game::kTypes)
    if (j.get<std::string>() == name) return [kind = kind](game::BulletBossType& m, Object* const*) { m = kind; };
  codec_detail::Fail("no projectile type \"" + j.get<std::string>() + "\"; expected Web, Fireball or NyaFire");
}

Json Codec<game::BulletBossType>::Dump(const game::BulletBossType& m) {
  for (auto& [name, kind] : game::kTypes)
    if (m == kind) return name;
  return static_cast<int>(m);
}

}  // namespace gl
