#include "game/bosses/bullet_boss.h"

#include <utility>

#include "game/bosses/spider_manager.h"
#include "game/player/player_manager.h"
#include "platform/anim/animation.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of boss projectiles, not tuning.
constexpr double kLifetime = 10;        // seconds of scaled time from the initialisation
constexpr double kWebHold = 5;          // seconds a web holds the player
constexpr float kFireballRight = 14;    // a fireball sent right flies at this, whatever the template says
constexpr float kFireballLeft = -1;     // one sent left drifts: the running player meets it
constexpr std::pair<const char*, BulletBossType> kTypes[] = {
    {"Web", BulletBossType::Web}, {"Fireball", BulletBossType::Fireball}, {"NyaFire", BulletBossType::NyaFire}};
}  // namespace

void BulletBoss::Describe(gl::Fields<BulletBoss>& f) {
  f.Value("bulletSpeed", &BulletBoss::bulletSpeed);
  f.State("init", &BulletBoss::init_);
  f.State("hit", &BulletBoss::hit_);
  f.State("holding", &BulletBoss::holding_);
  f.State("type", &BulletBoss::type_);
  f.State("dir", &BulletBoss::dir_);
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
  if (type_ == BulletBossType::Fireball) return dir_ == 1 ? kFireballRight : kFireballLeft;
  return bulletSpeed;
}

void BulletBoss::OnFrame() {
  // Along its own right axis: a turned launch marker turns the path.
  if (init_ && !hit_) object().Translate({FlightSpeed() * scene().FrameTime(), 0, 0});
}

void BulletBoss::OnContactBegin(const gl::Contact& contact) {
  // Only the player is in the mask; a dead one is passed by.
  auto* player = contact.other.Get<PlayerManager>();
  if (!player || player->health() < 1) return;
  // 1. Struck already, dodged or untouchable: it flies on.
  if (hit_ || player->isDodgingAnim() || player->invulnerability() > 0) return;
  // 2. The first-hit protection takes this one; it flies on.
  if (player->SpendFirstHitProtection()) return;
  // 3. It strikes.
  hit_ = true;
  if (type_ == BulletBossType::Web) {
    Hit(*player);
    return;
  }
  player->RemoveHealth(dir_);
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
  co_await gl::Wait(kWebHold);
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
  co_await gl::Wait(kLifetime);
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
    if (j.get<std::string>() == name) return [kind](game::BulletBossType& m, Object* const*) { m = kind; };
  codec_detail::Fail("no projectile type \"" + j.get<std::string>() + "\"; expected Web, Fireball or NyaFire");
}

Json Codec<game::BulletBossType>::Dump(const game::BulletBossType& m) {
  for (auto& [name, kind] : game::kTypes)
    if (m == kind) return name;
  return static_cast<int>(m);
}

}  // namespace gl
