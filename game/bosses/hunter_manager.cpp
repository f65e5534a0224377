#include "game/bosses/hunter_manager.h"

#include "game/bosses/bullet_boss.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

void HunterManager::Describe(gl::Fields<HunterManager>& f) {
  DescribeFrame(f);
  f.Ref("specialSource", &HunterManager::specialSource).Required();
  f.Ref("fireballSource", &HunterManager::fireballSource).Required();
  f.Value("fireballPrefab", &HunterManager::fireballPrefab).Required();
  f.Ref("fireballTransform", &HunterManager::fireballTransform).Required();
  f.Value("bloodPrefab", &HunterManager::bloodPrefab).Required();
  f.Ref("bloodTransform", &HunterManager::bloodTransform).Required();
  f.Ref("body", &HunterManager::body).Required();
  f.Ref("hitArea", &HunterManager::hitArea).Required();
  f.Value("currentDir", &HunterManager::startDir);
  f.Value("shotsPerLoop", &HunterManager::shotsPerLoop).Required();
  f.Value("shotWait", &HunterManager::shotWait).Required();
  f.Value("beforeSpecial", &HunterManager::beforeSpecial).Required();
  f.Value("windUp", &HunterManager::windUp).Required();
  f.Value("flySpeed", &HunterManager::flySpeed).Required();
  f.Value("windUpFlySpeed", &HunterManager::windUpFlySpeed).Required();
  f.Value("rushFactor", &HunterManager::rushFactor).Required();
  f.Value("rushBeyond", &HunterManager::rushBeyond).Required();
  f.Value("outOfView", &HunterManager::outOfView).Required();
  f.Value("returnFactor", &HunterManager::returnFactor).Required();
  f.Value("edgeProbe", &HunterManager::edgeProbe).Required();
  f.Value("keepBehind", &HunterManager::keepBehind).Required();
  f.Operation("Shoot", &HunterManager::Shoot);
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
  anim->SetFloat("FlySpeed", flySpeed);
}

void HunterManager::SpeedRules(float dt) {
  const float S = player().totalSpeed();
  const gl::Vec3 at = object().Position();
  float& v = speed();
  // 1. The approach: slow off screen so the player catches up, then eased to its pace.
  if (!inPos()) {
    Approach({at.x - edgeProbe, at.y, at.z}, dt);
    return;
  }
  // 2. The rush, until a point well behind it has left the far edge.
  if (isSpecial_) {
    if (currentDir_ == 1) {
      v = S + S * rushFactor;
      if (ViewportX({at.x - rushBeyond, at.y, at.z}) > 1) {
        ChangeDir();
        isSpecial_ = false;
      }
    } else {
      v = S + S * -rushFactor;
      if (ViewportX({at.x + rushBeyond, at.y, at.z}) < 0) {
        ChangeDir();
        isSpecial_ = false;
      }
    }
    return;
  }
  // 3. Flying back in from the side it turned on, else the player's pace.
  //    From behind it stops short of the player: the front of its hit area
  //    keeps clear of it, or it would strike and shoot from on top of it.
  if (backToScreen_) {
    v = S + returnFactor * S * static_cast<float>(currentDir_);
    const bool back = currentDir_ == 1 ? ViewportX({at.x + edgeProbe, at.y, at.z}) > 0 || HitAreaFront() >= player().object().Position().x - keepBehind
                                       : ViewportX({at.x - edgeProbe, at.y, at.z}) < 1;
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
  // 1. Two to four fireballs, one to three seconds apart, each aimed first.
  const int n = scene().random().Range(shotsPerLoop.min, shotsPerLoop.max + 1);
  for (int i = 0; i < n; ++i) {
    co_await gl::Wait(scene().random().Range(shotWait.min, shotWait.max));
    if (health() > 0) Aim();
  }
  // 2. A breath, then the special; the loop starts again when it is back on screen.
  co_await gl::Wait(beforeSpecial);
  LoopDone();
  Special();
}

void HunterManager::Aim() { anim->SetTrigger("Attack"); }

void HunterManager::Shoot() {
  // The clip may run out after the killing hit.
  if (health() <= 0) return;
  gl::Object& at = *fireballTransform;
  BulletBoss& fireball = gl::Make(scene(), fireballPrefab, at.Position(), at.Rotation());
  shots_ += 1;
  fireball.InitializeBulletHunter(currentDir_, BulletBossType::Fireball, player());
  fireballSource->Play();
  fireball.FadesWith(*this);
}

float HunterManager::HitAreaFront() const {
  // The edge of its hit area on the side it faces.
  const float centre = object().WorldMatrix().Apply(hitArea->offset).x;
  return centre + static_cast<float>(currentDir_) * hitArea->size.x / 2;
}

void HunterManager::Special() {
  if (health() > 0) StartTask(specialCoro());
}

gl::TimedTask HunterManager::specialCoro() {
  // 1. The wind-up: wings beat twice as fast; it can still be hurt.
  anim->SetFloat("FlySpeed", windUpFlySpeed);
  co_await gl::Wait(windUp);
  // 2. The rush; a Hunter killed meanwhile sets its flags but stays where it fell, silent.
  anim->SetFloat("FlySpeed", flySpeed);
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
  co_await gl::Wait(outOfView);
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
  // Once a cycle, and only while it lives. The player's damage rule judges the
  // touch: a dodge or invulnerability passes through, and a blow the first-hit
  // protection took leaves the cycle's touch still to come.
  if (hit_ || health() <= 0) return;
  if (p->TakeHit({HitKind::Touch, object().name(), currentDir_}) == HitOutcome::Struck) hit_ = true;
}

}  // namespace game
