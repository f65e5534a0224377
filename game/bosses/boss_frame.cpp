#include "game/bosses/boss_frame.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/boss_manager.h"
#include "game/enemies/loot_projectile.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

void Wait::Describe(gl::RecordFields<Wait>& f) {
  f.Value("min", &Wait::min).Required();
  f.Value("max", &Wait::max).Required();
}

void Count::Describe(gl::RecordFields<Count>& f) {
  f.Value("min", &Count::min).Required();
  f.Value("max", &Count::max).Required();
}

void BossRules::Describe(gl::RecordFields<BossRules>& f) {
  f.Value("approachEase", &BossRules::approachEase).Required();
  f.Value("settledWithin", &BossRules::settledWithin).Required();
  f.Value("offScreenSlowdown", &BossRules::offScreenSlowdown).Required();
  f.Value("slowMotion", &BossRules::slowMotion).Required();
  f.Value("slowMotionTime", &BossRules::slowMotionTime).Required();
  f.Value("drops", &BossRules::drops).Required();
  f.Value("dropSpread", &BossRules::dropSpread).Required();
  f.Value("removedPastLeftEdge", &BossRules::removedPastLeftEdge).Required();
  f.Value("fadeTime", &BossRules::fadeTime).Required();
}

void BossFrame::Enter(BossManager& director) {
  bossManager_ = &director;
  player_ = director.player.get();
  healthSlider_ = director.healthSlider.get();
  cam_ = director.cam.get();
  rules_ = director.rules;
  health_ = maxHealth.value;
}

bool BossFrame::playerAlive() const { return player_->health() >= 1; }

float BossFrame::ViewportX(gl::Vec3 world) const { return cam_->WorldToViewport(world).x; }

void BossFrame::OnStart() {
  // 1. Its own animation, from the state every boss enters in.
  anim->Play("RunBackwards_Spider");
  // A boss copied outside a fight (a picture of it) stops here.
  if (!entered()) return;
  // 2. The health bar: full, hidden until the boss is in position.
  healthSlider_->object().SetActive(false);
  healthSlider_->maxValue = static_cast<float>(health_);
  healthSlider_->value = static_cast<float>(health_);
}

void BossFrame::OnFrame() {
  if (!entered()) return;
  const float dt = scene().FrameTime();
  // 1. The speed: a dead boss stops; all bosses hold still while the player is
  //    dead, so a continued run finds its boss where it was.
  if (health_ < 1 || !playerAlive()) currentSpeed_ = 0;
  else SpeedRules(dt);
  // 2. The health bar, while this is the fight's boss, then the move along its own x axis.
  if (bossManager_->currentBoss() == &object()) healthSlider_->value = static_cast<float>(health_);
  object().Translate({currentSpeed_ * dt, 0, 0});
  // 3. A dead boss whose fight is over goes once well behind.
  gl::Vec3 at = object().Position();
  at.x += rules_.removedPastLeftEdge;
  if (health_ < 1 && !dying_ && ViewportX(at) <= 0) scene().Destroy(object());
}

void BossFrame::Approach(gl::Vec3 probe, float dt) {
  const float S = player_->totalSpeed();
  if (ViewportX(probe) >= 1) {
    currentSpeed_ = S / rules_.offScreenSlowdown;
    return;
  }
  currentSpeed_ += (S - currentSpeed_) * std::clamp(rules_.approachEase * dt, 0.0f, 1.0f);
  if (std::fabs(currentSpeed_ - S) < rules_.settledWithin) InPosition();
}

bool BossFrame::TakesBullets() const { return inPos_ && health_ > 0 && !Shielded(); }

void BossFrame::RemoveHealth() {
  if (health_ <= 0) return;  // the dead take no more hits
  health_ -= 1;
  if (health_ == 0) {
    Death();
    deathSource->Play();
    return;
  }
  Wounded();
  painSource->Play();
}

void BossFrame::Death() {
  // 1. The bar goes; the fall; what it sent out goes with it; the drops.
  if (bossManager_->currentBoss() == &object()) healthSlider_->object().SetActive(false);
  anim->SetTrigger("Death");
  bossManager_->BossDied(object());
  Fell.Raise();
  DropItem();
  // 2. Slow motion for the whole game until the fight is handed back.
  scene().SetTimeScale(rules_.slowMotion);
  dying_ = true;
  StartTask(deathCoro());
}

gl::TimedTask BossFrame::deathCoro() {
  // 1. Let the death be seen, in slow motion.
  co_await gl::Wait(rules_.slowMotionTime);
  // 2. Normal time again; the fight is over.
  EndSlowMotion();
}

void BossFrame::EndSlowMotion() {
  if (!dying_) return;
  dying_ = false;
  scene().SetTimeScale(1);
  bossManager_->EndBoss(object());
}

void BossFrame::OnDestroyed() {
  // Removed while dying: time must not stay slow. The director sees its boss
  // gone and ends the fight itself.
  if (!dying_) return;
  dying_ = false;
  scene().SetTimeScale(1);
}

void BossFrame::DropItem() {
  // Five money drops at once, each with its own pick-up sound.
  const gl::Vec3 at = object().Position();
  for (int i = 0; i < rules_.drops; ++i) {
    const int r = scene().random().Range(1, 100);
    const std::size_t which = r < 34 ? 0 : r < 67 ? 1 : 2;
    const float x = at.x + scene().random().Range(-rules_.dropSpread, rules_.dropSpread);
    DropLoot(scene(), *player_, *cam_, *dropsPrefabs[which], {x, dropY, at.z});
  }
}

void BossFrame::InPosition() {
  // The fight proper: the bar shows, the warning goes, the loop begins.
  inPos_ = true;
  healthSlider_->object().SetActive(true);
  bossManager_->StopWarningMSg();
  StartLooping();
}

void BossFrame::StartLooping() {
  if (looping_) return;
  looping_ = true;
  StartTask(loopingCoro());
}

}  // namespace game

namespace gl {

MemberSetter<game::HitPoints> Codec<game::HitPoints>::Parse(const Json& j, FieldContext&) {
  const int v = codec_detail::ReadInt(j);
  if (v <= 0) codec_detail::Fail("a boss needs health above 0, got " + std::to_string(v));
  return [v](game::HitPoints& m, Object* const*) { m.value = v; };
}

}  // namespace gl
