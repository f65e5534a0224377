#include "game/bosses/hunter_manager.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/bullet_boss.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The Hunter's rules.
constexpr float kEdgeProbe = 0.15f;   // how far ahead of its centre the screen edge is tested
constexpr float kEaseRate = 7;        // per second, the approach's share of the speed gap
constexpr float kSettled = 0.5f;      // speeds this close: in position
constexpr float kRushFactor = 2.5f;   // the rush adds this many times the player's speed
constexpr float kRushBeyond = 6;      // the rush ends when a point this far behind it is off screen
constexpr double kWindUp = 1;
constexpr double kOutOfView = 2;      // seconds it waits beyond the edge after turning
constexpr double kBeforeSpecial = 1;
constexpr float kFlySpeedNormal = 1;
constexpr float kFlySpeedWindUp = 2;
}  // namespace

void HunterManager::Describe(gl::Fields<HunterManager>& f) {
  DescribeFrame(f);
  f.Ref("specialSource", &HunterManager::specialSource).Required();
  f.Value("fireballPrefab", &HunterManager::fireballPrefab).Required();
  f.Ref("fireballTransform", &HunterManager::fireballTransform).Required();
  f.Value("bloodPrefab", &HunterManager::bloodPrefab).Required();
  f.Ref("bloodTransform", &HunterManager::bloodTransform).Required();
  f.Ref("body", &HunterManager::body).Required();
  f.Ref("hitArea", &HunterManager::hitArea).Required();
  f.Value("currentDir", &HunterManager::startDir);
  f.State("dir", &HunterManager::currentDir_);
  f.State("isSpecial", &HunterManager::isSpecial_);
  f.State("fullSpecial", &HunterManager::fullSpecial_);
  f.State("backToScreen", &HunterManager::backToScreen_);
  f.State("hit", &HunterManager::hit_);
  f.State("shots", &HunterManager::shots_);
}

void HunterManager::OnStart() {
  BossFrame::OnStart();
  currentDir_ = startDir == 1 ? 1 : -1;
  if (anim()) anim()->SetFloat("FlySpeed", kFlySpeedNormal);
}

void HunterManager::SpeedRules(float dt) {
  const float S = player().totalSpeed();
  const gl::Vec3 at = object().Position();
  float& v = speed();
  // 1. The approach: slow off screen so the player catches up, then eased to its pace.
  if (!inPos()) {
    if (ViewportX({at.x - kEdgeProbe, at.y, at.z}) < 1) {
      v += (S - v) * std::clamp(kEaseRate * dt, 0.0f, 1.0f);
      if (std::fabs(v - S) < kSettled) InPosition();
    } else {
      v = S / 3;
    }
    return;
  }
  // 2. The rush, until a point well behind it has left the far edge.
  if (isSpecial_) {
    if (currentDir_ == 1) {
      v = S + S * kRushFactor;
      if (ViewportX({at.x - kRushBeyond, at.y, at.z}) > 1) {
        ChangeDir();
        isSpecial_ = false;
      }
    } else {
      v = S + S * -kRushFactor;
      if (ViewportX({at.x + kRushBeyond, at.y, at.z}) < 0) {
        ChangeDir();
        isSpecial_ = false;
      }
    }
    return;
  }
  // 3. Flying back in from the side it turned on, else the player's pace.
  if (backToScreen_) {
    v = S + 2 * S * static_cast<float>(currentDir_);
    const bool back = currentDir_ == 1 ? ViewportX({at.x + kEdgeProbe, at.y, at.z}) > 0
                                       : ViewportX({at.x - kEdgeProbe, at.y, at.z}) < 1;
    if (back) {
      fullSpecial_ = false;
      backToScreen_ = false;
      StartLooping();
    }
    return;
  }
  v = S;
}

gl::TimedTask HunterManager::loopingCoro() {
  // 1. Two to four fireballs, one to three seconds apart.
  const int n = scene().random().Range(2, 5);
  for (int i = 0; i < n; ++i) {
    co_await gl::Wait(scene().random().Range(1.0f, 3.0f));
    if (health() > 0) Shoot();
  }
  // 2. A breath, then the special; the loop starts again when it is back on screen.
  co_await gl::Wait(kBeforeSpecial);
  LoopDone();
  Special();
}

void HunterManager::Shoot() {
  gl::Object& at = *fireballTransform;
  gl::Object* made = scene().Instantiate(*fireballPrefab, at.Position(), at.Rotation());
  shots_ += 1;
  if (auto* fireball = made ? made->Get<BulletBoss>() : nullptr)
    fireball->InitializeBulletHunter(currentDir_, BulletBossType::Fireball, player());
}

void HunterManager::Special() {
  if (health() > 0) StartTask(specialCoro());
}

gl::TimedTask HunterManager::specialCoro() {
  // 1. The wind-up: wings beat twice as fast; it can still be hurt.
  if (anim()) anim()->SetFloat("FlySpeed", kFlySpeedWindUp);
  co_await gl::Wait(kWindUp);
  // 2. The rush; a Hunter killed meanwhile sets its flags but stays where it fell, silent.
  if (anim()) anim()->SetFloat("FlySpeed", kFlySpeedNormal);
  isSpecial_ = true;
  fullSpecial_ = true;
  if (health() > 0) specialSource->Play();
}

void HunterManager::ChangeDir() {
  // 1. A new cycle: it may touch the player once more.
  hit_ = false;
  // 2. Face the other way.
  gl::Vec3 s = body->localScale();
  body->SetLocalScale({-s.x, s.y, s.z});
  hitArea->offset.x = -hitArea->offset.x;  // the picture stands off its centre: so does its hit area
  currentDir_ = currentDir_ == -1 ? 1 : -1;
  // 3. Out of view for a while, then back.
  StartTask(GoBackToScreen());
}

gl::TimedTask HunterManager::GoBackToScreen() {
  co_await gl::Wait(kOutOfView);
  backToScreen_ = true;
}

void HunterManager::Wounded() {
  gl::Object* blood = scene().Instantiate(*bloodPrefab, object());
  blood->SetPosition(bloodTransform->Position());
}

void HunterManager::OnContactBegin(const gl::Contact& contact) {
  // Its mask holds the bullets and the player; bullets see to themselves.
  auto* p = contact.other.Get<PlayerManager>();
  if (!p) return;
  // 1. Once a cycle; a dodge or an invulnerability passes through.
  if (hit_ || p->isDodgingAnim() || p->invulnerability() > 0) return;
  // 2. The first-hit protection takes the blow; the cycle's touch is still to come.
  if (p->firstHitProtection()) {
    if (health() > 0) p->SpendFirstHitProtection();
    return;
  }
  // 3. The touch.
  hit_ = true;
  if (health() > 0 && p->health() > 0) p->RemoveHealth(currentDir_);
}

}  // namespace game
