#include "game/bosses/boss_frame.h"

#include "game/bosses/boss_manager.h"
#include "game/player/player_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of every boss fight.
constexpr float kSlowMotion = 0.45f;    // the game's time scale while a boss dies
constexpr double kDeathTime = 1.5;      // seconds of scaled time before the fight is handed back
constexpr int kDrops = 5;
constexpr float kDropSpread = 3;        // drops land within this of the boss's x
constexpr float kDeadRemovalOffset = 8; // a dead boss this far past the left edge is gone
}  // namespace

void BossFrame::Enter(BossManager& director) {
  bossManager_ = &director;
  player_ = director.player.get();
  healthSlider_ = director.healthSlider.get();
  cam_ = gl::Camera::Main(scene());
  health_ = maxHealth.value;
}

bool BossFrame::playerAlive() const { return player_ && player_->health() >= 1; }

float BossFrame::ViewportX(gl::Vec3 world) const { return cam_ ? cam_->WorldToViewport(world).x : 0.5f; }

void BossFrame::OnStart() {
  // 1. Its own animation, from the state every boss enters in.
  anim_ = object().Get<gl::Animator>();
  if (anim_) anim_->Play("RunBackwards_Spider");
  // 2. The health bar: full, hidden until the boss is in position.
  if (healthSlider_) {
    healthSlider_->object().SetActive(false);
    healthSlider_->maxValue = static_cast<float>(health_);
    healthSlider_->value = static_cast<float>(health_);
  }
}

void BossFrame::OnFrame() {
  if (!player_) return;  // made without a director: a picture, not a fight
  const float dt = scene().FrameTime();
  // 1. The speed: a dead boss stops; all bosses hold still while the player is
  //    dead, so a continued run finds its boss where it was.
  if (health_ < 1 || !playerAlive()) currentSpeed_ = 0;
  else SpeedRules(dt);
  // 2. The health bar, then the move along its own x axis.
  if (healthSlider_ && bossManager_ && bossManager_->currentBoss() == &object())
    healthSlider_->value = static_cast<float>(health_);
  object().Translate({currentSpeed_ * dt, 0, 0});
  // 3. A dead boss whose fight is over goes once well behind.
  gl::Vec3 at = object().Position();
  at.x += kDeadRemovalOffset;
  if (health_ < 1 && !dying_ && ViewportX(at) <= 0) scene().Destroy(object());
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
  // 1. The bar goes; the fall; the drops.
  if (healthSlider_ && bossManager_ && bossManager_->currentBoss() == &object()) healthSlider_->object().SetActive(false);
  if (anim_) anim_->SetTrigger("Death");
  if (bossManager_) bossManager_->BossDied(object());
  DropItem();
  // 2. Slow motion for the whole game until the fight is handed back.
  scene().SetTimeScale(kSlowMotion);
  dying_ = true;
  StartTask(deathCoro());
}

gl::TimedTask BossFrame::deathCoro() {
  // 1. Let the death be seen, in slow motion.
  co_await gl::Wait(kDeathTime);
  // 2. Normal time again; the fight is over.
  EndSlowMotion();
}

void BossFrame::EndSlowMotion() {
  if (!dying_) return;
  dying_ = false;
  scene().SetTimeScale(1);
  if (bossManager_) bossManager_->EndBoss(object());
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
  for (int i = 0; i < kDrops; ++i) {
    const int r = scene().random().Range(1, 100);
    const std::size_t which = r < 34 ? 0 : r < 67 ? 1 : 2;
    const float x = at.x + scene().random().Range(-kDropSpread, kDropSpread);
    scene().Instantiate(*dropsPrefabs[which], {x, dropY, at.z}, 0);
    const auto& sounds = player_->pickMoneySources;
    if (!sounds.empty()) {
      const auto& s = sounds[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(sounds.size())))];
      if (s) s->Play();
    }
  }
}

void BossFrame::InPosition() {
  // The fight proper: the bar shows, the warning goes, the loop begins.
  inPos_ = true;
  if (healthSlider_) healthSlider_->object().SetActive(true);
  if (bossManager_) bossManager_->StopWarningMSg();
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
