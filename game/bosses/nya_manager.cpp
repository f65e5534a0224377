#include "game/bosses/nya_manager.h"

#include "game/bosses/bullet_boss.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The Nya's rules.
constexpr int kBurnSide = -1;           // the side the burn's blood shows on
}  // namespace

void NyaManager::Describe(gl::Fields<NyaManager>& f) {
  DescribeFrame(f);
  f.Value("bulletPrefab", &NyaManager::bulletPrefab).Required();
  f.Ref("bulletTransform", &NyaManager::bulletTransform).Required();
  f.Value("leftEdgeMargin", &NyaManager::leftEdgeMargin).Required();
  f.Value("entry", &NyaManager::entry).Required();
  f.Value("weakenedAt", &NyaManager::weakenedAt).Required();
  f.Value("throwWait", &NyaManager::throwWait).Required();
  f.Value("beforeSpecial", &NyaManager::beforeSpecial).Required();
  f.Value("specialPace", &NyaManager::specialPace).Required();
  f.Value("burnReach", &NyaManager::burnReach).Required();
  f.Value("burnEvery", &NyaManager::burnEvery).Required();
  f.Operation("Shoot", &NyaManager::Shoot);
  f.Operation("ActualAttack", &NyaManager::ActualAttack);
  f.State("isSpecial", &NyaManager::isSpecial_);
  f.State("startedDealingDmg", &NyaManager::startedDealingDmg_);
  f.State("throws", &NyaManager::throws_);
}

void NyaManager::OnStart() {
  BossFrame::OnStart();
  if (entered()) StartTask(getInPos());
}

gl::TimedTask NyaManager::getInPos() {
  // She keeps the player's pace meanwhile; no bullet hurts her yet.
  co_await gl::Wait(entry);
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
  speed() = ViewportX({at.x - leftEdgeMargin, at.y, at.z}) <= 0 ? S : S * specialPace;
}

void NyaManager::OnFrame() {
  BossFrame::OnFrame();
  // The burn test, after the move: once, near the player, in her special.
  if (!entered() || health() <= 0 || !isSpecial_ || startedDealingDmg_ || !playerAlive()) return;
  const gl::Vec3 d = object().Position() - player().object().Position();
  if (d.x * d.x + d.y * d.y + d.z * d.z < burnReach * burnReach) {
    startedDealingDmg_ = true;
    StartTask(DealSecondsDmg());
  }
}

gl::TimedTask NyaManager::DealSecondsDmg() {
  // A point a second wherever the two are, until one of them is dead. The
  // burn is over once the player has died: a continue does not bring it back.
  while (health() > 0 && playerAlive()) {
    player().TakeHit({HitKind::Burn, object().name(), kBurnSide});
    co_await gl::Wait(burnEvery);
  }
}

gl::TimedTask NyaManager::loopingCoro() {
  // 1. Throws while she is strong; the test after every throw.
  while (health() > weakenedAt) {
    co_await gl::Wait(scene().random().Range(throwWait.min, throwWait.max));
    if (health() > 0) Shoot();
  }
  // 2. Weakened: the special a second later, if she still lives.
  co_await gl::Wait(beforeSpecial);
  LoopDone();
  if (health() > 0) Special();
}

void NyaManager::Shoot() {
  if (isSpecial_ || health() <= 0) return;
  anim->SetTrigger("Attack");
}

void NyaManager::ActualAttack() {
  // The animation may still run out its clip after the killing hit.
  if (health() <= 0) return;
  gl::Object& at = *bulletTransform;
  BulletBoss& fire = gl::Make(scene(), bulletPrefab, at.Position(), at.Rotation());
  throws_ += 1;
  fire.InitializeBulletNya(-1, BulletBossType::NyaFire);
  fire.FadesWith(*this);
}

void NyaManager::Special() {
  if (health() <= 0) return;
  anim->SetTrigger("Special");
  isSpecial_ = true;
}

}  // namespace game
