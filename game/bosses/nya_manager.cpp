#include "game/bosses/nya_manager.h"

#include "game/bosses/bullet_boss.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The Nya's rules.
constexpr double kEntry = 1.667;        // seconds from her creation until she is in position
constexpr int kWeakened = 5;            // at this health or less she turns to her special
constexpr float kMinThrowWait = 2;
constexpr float kMaxThrowWait = 5;
constexpr double kBeforeSpecial = 1;
constexpr float kSpecialPace = 0.8f;    // of the player's speed: the player closes in
constexpr float kBurnReach = 2.5f;      // the burn starts within this of the player
constexpr double kBurnEvery = 1;
constexpr int kBurnSide = -1;           // the side the burn's blood shows on
}  // namespace

void NyaManager::Describe(gl::Fields<NyaManager>& f) {
  DescribeFrame(f);
  f.Value("bulletPrefab", &NyaManager::bulletPrefab).Required();
  f.Ref("bulletTransform", &NyaManager::bulletTransform).Required();
  f.Value("leftEdgeMargin", &NyaManager::leftEdgeMargin);
  f.Operation("Shoot", &NyaManager::Shoot);
  f.Operation("ActualAttack", &NyaManager::ActualAttack);
  f.State("isSpecial", &NyaManager::isSpecial_);
  f.State("startedDealingDmg", &NyaManager::startedDealingDmg_);
  f.State("throws", &NyaManager::throws_);
}

void NyaManager::OnStart() {
  BossFrame::OnStart();
  if (playerAlive()) StartTask(getInPos());  // made without a director: a picture, not a fight
}

gl::TimedTask NyaManager::getInPos() {
  // She keeps the player's pace meanwhile; no bullet hurts her yet.
  co_await gl::Wait(kEntry);
  InPosition();
}

void NyaManager::SpeedRules(float) {
  const float S = player().totalSpeed();
  if (!isSpecial_) {
    speed() = S;
    return;
  }
  // Closing in: the player catches her up; she holds just inside the left
  // edge once she has drifted there, within the reach of a bullet.
  const gl::Vec3 at = object().Position();
  speed() = ViewportX({at.x - leftEdgeMargin, at.y, at.z}) <= 0 ? S : S * kSpecialPace;
}

void NyaManager::OnFrame() {
  BossFrame::OnFrame();
  // The burn test, after the move: once, near the player, in her special.
  if (health() <= 0 || !isSpecial_ || startedDealingDmg_ || !playerAlive()) return;
  const gl::Vec3 d = object().Position() - player().object().Position();
  if (d.x * d.x + d.y * d.y + d.z * d.z < kBurnReach * kBurnReach) {
    startedDealingDmg_ = true;
    StartTask(DealSecondsDmg());
  }
}

gl::TimedTask NyaManager::DealSecondsDmg() {
  // A point a second wherever the two are, until she is dead. A dead player
  // is not burnt; a continued one is, from its first frame alive.
  while (health() > 0) {
    if (!playerAlive()) {
      co_await gl::NextFrame();
      continue;
    }
    player().RemoveHealth(kBurnSide);
    co_await gl::Wait(kBurnEvery);
  }
}

gl::TimedTask NyaManager::loopingCoro() {
  // 1. Throws while she is strong; the test after every throw.
  while (health() > kWeakened) {
    co_await gl::Wait(scene().random().Range(kMinThrowWait, kMaxThrowWait));
    if (health() > 0) Shoot();
  }
  // 2. Weakened: the special a second later, if she still lives.
  co_await gl::Wait(kBeforeSpecial);
  LoopDone();
  if (health() > 0) Special();
}

void NyaManager::Shoot() {
  if (isSpecial_ || health() <= 0) return;
  if (anim()) anim()->SetTrigger("Attack");
}

void NyaManager::ActualAttack() {
  // The animation may still run out its clip after the killing hit.
  if (health() <= 0 || !bulletTransform) return;
  gl::Object& at = *bulletTransform;
  gl::Object* made = scene().Instantiate(*bulletPrefab, at.Position(), at.Rotation());
  throws_ += 1;
  if (auto* fire = made ? made->Get<BulletBoss>() : nullptr) fire->InitializeBulletNya(-1, BulletBossType::NyaFire);
}

void NyaManager::Special() {
  if (health() <= 0) return;
  if (anim()) anim()->SetTrigger("Special");
  isSpecial_ = true;
}

}  // namespace game
