#include "game/player/player_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/bosses/boss_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/enemy.h"
#include "game/enemies/loot_projectile.h"
#include "game/input/swipe_detector.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "platform/core/scene.h"
#include "platform/core/sprite_renderer.h"
#include "platform/input/input.h"

namespace game {

namespace {
// The rules of the run, not tuning: tuning lives in the run scene.
constexpr float kSpaceKeyX = 742;          // 247 m, just short of the first boss at 250 m
// Floats lose their fine grain far from the origin (at 5.8 km the monster's gap
// rounded under its near line): past this x the whole world moves back by a step.
constexpr float kRecentreAt = 1500;
constexpr float kRecentreStep = 1200;

template <class T>
const T& At(const std::vector<T>& v, int i) {
  return v[static_cast<std::size_t>(i)];
}
}  // namespace

void PlayerManager::Describe(gl::Fields<PlayerManager>& f) {
  f.Value("controllers", &PlayerManager::controllers).AtLeast(kCharacterCount).Required();
  f.Value("artStartingSprites", &PlayerManager::artStartingSprites).AtLeast(kCharacterCount).Required();
  f.Value("artStartingScales", &PlayerManager::artStartingScales).AtLeast(kCharacterCount).Required();
  f.Ref("monster", &PlayerManager::monster).Required();
  f.Ref("art", &PlayerManager::art).Required();
  f.Ref("input", &PlayerManager::input).Required();
  f.Ref("uiManager", &PlayerManager::uiManager).Required();
  f.Ref("bossManager", &PlayerManager::bossManager).Required();
  f.Ref("anim", &PlayerManager::anim_).Required();
  f.Value("items", &PlayerManager::items).Required();
  f.Value("maps", &PlayerManager::maps).Required();
  f.Value("startingSpeed", &PlayerManager::startingSpeed);
  f.Value("startingSpeedMultiplier", &PlayerManager::startingSpeedMultiplier);
  f.Value("doubleSpeedFloor", &PlayerManager::doubleSpeedFloor);
  f.Value("dodgeAfterLeftShot", &PlayerManager::dodgeAfterLeftShot);
  f.Value("shootEffectTime", &PlayerManager::shootEffectTime);
  f.Value("accelerationDecayTime", &PlayerManager::accelerationDecayTime);
  f.Value("baseHealth", &PlayerManager::baseHealth);
  f.Value("bulletPrefab", &PlayerManager::bulletPrefab).AtLeast(kCharacterCount).Required();
  f.Refs("bulletSpawnTransform", &PlayerManager::bulletSpawnTransform).AtLeast(kCharacterCount).Required();
  f.Ref("bloodTransform", &PlayerManager::bloodTransform).Required();
  f.Value("bloodEffects", &PlayerManager::bloodEffects).AtLeast(3).Required();
  f.Refs("shootEffect", &PlayerManager::shootEffect).AtLeast(kCharacterCount).Required();
  f.Refs("healthImgs", &PlayerManager::healthImgs).AtLeast(8).Required();
  f.Value("healthSprite1", &PlayerManager::healthSprite1);
  f.Value("healthSprite2", &PlayerManager::healthSprite2);
  f.Refs("deathSource", &PlayerManager::deathSource).AtLeast(kCharacterCount).Required();
  f.Refs("painSources", &PlayerManager::painSources).AtLeast(2 * kCharacterCount).Required();
  f.Refs("pickSources", &PlayerManager::pickSources);
  f.Refs("pickMoneySources", &PlayerManager::pickMoneySources);
  f.Refs("shootSound", &PlayerManager::shootSound).AtLeast(kCharacterCount).Required();
  f.Refs("dropObjects", &PlayerManager::dropObjects).AtLeast(2).Required();
  f.Refs("dropTimers", &PlayerManager::dropTimers).AtLeast(2).Required();
  f.Ref("reflectionsObject", &PlayerManager::reflectionsObject).Required();
  f.Ref("camAnim", &PlayerManager::camAnim).Required();
  f.Value("waitTimeDodge1", &PlayerManager::waitTimeDodge1).AtLeast(kCharacterCount).Required();
  f.Value("runningLeftShotDelay", &PlayerManager::runningLeftShotDelay);
  f.Value("runningRightShotDelay", &PlayerManager::runningRightShotDelay);
  f.Value("standingShotDelay", &PlayerManager::standingShotDelay).AtLeast(kCharacterCount).Required();
  f.Value("runningShotCooldown", &PlayerManager::runningShotCooldown);
  f.Value("standingShotCooldown", &PlayerManager::standingShotCooldown);
  f.Value("leftShotArtPosition", &PlayerManager::leftShotArtPosition).AtLeast(kCharacterCount).Required();
  f.Operation("StartDodgingAnim", &PlayerManager::StartDodgingAnim);
  f.Operation("PlayShootSound", &PlayerManager::PlayShootSound);
  f.Operation("StopDodgingAnim", &PlayerManager::StopDodgingAnim);

  f.State("character", &PlayerManager::character_);
  f.State("speedMultiplier", &PlayerManager::speedMultiplier_);
  f.State("currentSpeed", &PlayerManager::currentSpeed_);
  f.State("beforeStopSpeed", &PlayerManager::beforeStopSpeed_);
  f.State("isDodging", &PlayerManager::isDodging_);
  f.State("isDodgingAnim", &PlayerManager::isDodgingAnim_);
  f.State("isLeft", &PlayerManager::isLeft_);
  f.State("isRight", &PlayerManager::isRight_);
  f.State("startingHealth", &PlayerManager::startingHealth_);
  f.State("health", &PlayerManager::health_);
  f.State("numsStopping", &PlayerManager::numsStopping_);
  f.State("numsStoppingWEB", &PlayerManager::numsStoppingWEB_);
  f.State("invulnerability", &PlayerManager::invulnerability_);
  f.State("doubleSpeed", &PlayerManager::doubleSpeed_);
  f.State("doubleSpeedMultiplier", &PlayerManager::doubleSpeedMultiplier_);
  f.State("immunities", &PlayerManager::immunities_);
  f.State("firstHitProtection", &PlayerManager::firstHitProtection_);
  f.State("shootingSpeedMultiplier", &PlayerManager::shootingSpeedMultiplier_);
  f.State("totalSpeed", &PlayerManager::totalSpeed_);
  f.State("trapHits", &PlayerManager::trapHits_);
  f.State("lastHitKind", &PlayerManager::lastHitKind_);
  f.State("lastHitSource", &PlayerManager::lastHitSource_);
}

void PlayerManager::OnCreated() {
  // The input's events; each handler goes with this player.
  input->OnSwipe.Subscribe(*this, [this] { OnSwipe(); });
  input->OnClickLeft.Subscribe(*this, [this] { OnClickLeft(); });
  input->OnClickRight.Subscribe(*this, [this] { OnClickRight(); });
}

void PlayerManager::OnStart() {
  Progress progress(scene().store(), {static_cast<int>(items->size()), MapCount(maps)});
  // 1. The animation state machine on our own object is a reference of the scene's (anim).
  // 2. The character: its controller, its picture and the picture's scale.
  character_ = progress.SelectedCharacter();
  anim_->SetController(At(controllers, character_));
  art->object().SetLocalScale(At(artStartingScales, character_));
  art->picture = At(artStartingSprites, character_);
  // 3. Health before the items add to it; the run animation.
  startingHealth_ = baseHealth;
  Trigger("Run");
  // 4. The run screen is a reference of the scene's (uiManager).
  // 5. The reflection shows on the maps whose floors reflect (the mansion's and the laboratory's).
  reflectionsObject->SetActive((*maps)[static_cast<std::size_t>(progress.Map())].reflection);
  // 6. Active items, slot by slot in ascending order.
  for (int slot = kFirstActiveSlot; slot <= kLastActiveSlot; ++slot)
    if (const Item* item = FindItem(items, progress.ItemInSlot(slot))) ApplyItem(*item);
  // 7. One icon per point of starting health.
  for (std::size_t i = 0; i < healthImgs.size(); ++i) healthImgs[i]->object().SetActive(static_cast<int>(i) < startingHealth_);
  // 8. Health and speeds, after the items so speed items raise the floor too.
  health_ = startingHealth_;
  speedMultiplier_ = startingSpeedMultiplier;
  currentSpeed_ = startingSpeed;
  // 9. Start the chase unless the slow-monster item already did.
  if (!monster->init()) monster->Init(1);
  // 10. No muzzle flash yet.
  At(shootEffect, character_)->SetActive(false);
}

void PlayerManager::ApplyItem(const Item& item) {
  switch (item.effect) {
    case ItemEffect::MoneyBonus: uiManager->AddMoneyBonus(static_cast<int>(item.amount)); break;
    case ItemEffect::TrapImmunity: immunities_.push_back(item.id); break;
    case ItemEffect::StartingSpeed: startingSpeed *= item.amount; break;
    case ItemEffect::FirstHitProtection: firstHitProtection_ = true; break;
    case ItemEffect::Health: startingHealth_ += static_cast<int>(item.amount); break;
    case ItemEffect::SlowMonster: monster->Init(item.amount); break;
    case ItemEffect::ShootingSpeed: shootingSpeedMultiplier_ = item.amount; break;
    case ItemEffect::ShopDiscount:  // works in the shop only
    case ItemEffect::None: break;
  }
}

void PlayerManager::OnFrame() {
  const float dt = scene().FrameTime();
  // 1. Development key: jump to just short of the first boss.
  if (scene().input().GetKeyDown(gl::Key::Space)) {
    gl::Vec3 p = object().Position();
    object().SetPosition({static_cast<float>(kSpaceKeyX - scene().origin().x), p.y, p.z});
    scene().Channel<RunJumped>().Raise({kSpaceKeyX});  // the corridor is laid where the player lands
  }
  // 2. Running.
  if (health_ >= 1) {
    if (numsStopping_ != 0) {
      if (currentSpeed_ > 0) beforeStopSpeed_ = currentSpeed_;
      currentSpeed_ = 0;
      totalSpeed_ = 0;
    } else {
      if (currentSpeed_ <= 0) currentSpeed_ = beforeStopSpeed_;  // the first step after a stop
      if (CanIncreaseSpeed()) {
        currentSpeed_ += dt * speedMultiplier_;
        speedMultiplier_ += dt * (speedMultiplier_ / -accelerationDecayTime);
      }
      if (currentSpeed_ < startingSpeed) currentSpeed_ = startingSpeed;
      totalSpeed_ = currentSpeed_ * doubleSpeedMultiplier_;  // the multiplier the last step left
      runX_.Advance(object(), static_cast<double>(totalSpeed_) * dt);
      if (object().Position().x > kRecentreAt) scene().ShiftOrigin({kRecentreStep, 0, 0});
    }
  } else {
    totalSpeed_ = 0;  // the dead do not run: whoever keeps the player's pace stands too
  }
  // 3. Invulnerability countdown.
  if (invulnerability_ > 0) {
    invulnerability_ -= dt;
    if (health_ >= 1) ShowCountdown(*dropObjects[0], *dropTimers[0], static_cast<int>(invulnerability_));
  } else {
    dropObjects[0]->SetActive(false);
  }
  // 4. Double-speed countdown: it reads one more than the time left, truncated.
  if (doubleSpeed_ > 0) {
    doubleSpeed_ -= dt;
    if (health_ >= 1) ShowCountdown(*dropObjects[1], *dropTimers[1], static_cast<int>(doubleSpeed_) + 1);
    doubleSpeedMultiplier_ = 2;
  } else {
    doubleSpeedMultiplier_ = 1;
    dropObjects[1]->SetActive(false);
  }
  // 5. The dead show no countdowns.
  if (health_ <= 0)
    for (auto& box : dropObjects) box->SetActive(false);
  // 6. The run clip plays twice as fast during double speed.
  anim_->SetFloat("Speed", doubleSpeedMultiplier_);
  // 7. Cooldowns.
  for (float* timer : {&isDodging_, &isLeft_, &isRight_})
    if (*timer > 0) *timer -= dt;
  // 8. Health icons: full up to the health, empty after it.
  for (int i = 0; i < startingHealth_ && i < static_cast<int>(healthImgs.size()); ++i)
    healthImgs[static_cast<std::size_t>(i)]->picture = i < health_ ? healthSprite1 : healthSprite2;
}

double PlayerManager::DistanceRun() const { return scene().origin().x + object().Position().x; }

void PlayerManager::ShowCountdown(gl::Object& box, gl::UiLabel& label, int number) {
  box.SetActive(true);
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  label.text = text;
}

bool PlayerManager::CanIncreaseSpeed() const {
  // No speed gained during double speed or a boss fight.
  return doubleSpeed_ <= 0 && !bossManager->FightUnderway();
}

void PlayerManager::StopPlayer() {
  if (numsStopping_ == 0) Trigger("Idle");
  numsStopping_ += 1;
}

void PlayerManager::ResumePlayer() {
  numsStopping_ -= 1;
  if (numsStopping_ == 0) Trigger("Run");
}

void PlayerManager::WebHold() {
  StopPlayer();
  numsStoppingWEB_ += 1;
}

void PlayerManager::WebRelease() {
  numsStoppingWEB_ -= 1;
  ResumePlayer();
}

void PlayerManager::AddDoubleSpeed(float n) {
  if (currentSpeed_ < doubleSpeedFloor) currentSpeed_ = doubleSpeedFloor;
  doubleSpeed_ = n;
}

void PlayerManager::OnSwipe() {
  if (health_ < 1 || isDodging_ > 0 || isLeft_ > dodgeAfterLeftShot || numsStopping_ != 0) return;
  Trigger("Dodge");
  isDodging_ = At(waitTimeDodge1, character_);
}

PlayerManager::ShotMode PlayerManager::Mode() const {
  // A paused run takes no shots; the web test comes before the stoppers,
  // which also count a web.
  if (health_ < 1 || scene().TimeScale() <= 0) return ShotMode::None;
  if (numsStoppingWEB_ > 0) return ShotMode::Standing;
  if (numsStopping_ < 0) return ShotMode::None;
  return numsStopping_ == 0 ? ShotMode::Running : ShotMode::Standing;
}

float PlayerManager::StandingCooldown() const {
  // Webbed, the player shoots at the running cadence; held, faster.
  return shootingSpeedMultiplier_ * (numsStoppingWEB_ > 0 ? runningShotCooldown : standingShotCooldown);
}

void PlayerManager::OnClickLeft() {
  // A refused tap is dropped, never queued; either cooldown locks both sides.
  const ShotMode mode = Mode();
  if (mode == ShotMode::None || isLeft_ > 0 || isRight_ > 0) return;
  if (mode == ShotMode::Running) {
    if (isDodging_ > 0) return;
    Trigger("Left");
    isLeft_ = shootingSpeedMultiplier_ * runningShotCooldown;
    StartTask(LeftShoot(runningLeftShotDelay));
    return;
  }
  isLeft_ = StandingCooldown();
  Trigger("Idle_Shoot_Left");
  StartTask(LeftShoot(At(standingShotDelay, character_)));
}

void PlayerManager::OnClickRight() {
  const ShotMode mode = Mode();
  if (mode == ShotMode::None || isLeft_ > 0 || isRight_ > 0) return;
  if (mode == ShotMode::Running) {
    if (isDodging_ > 0) return;
    isRight_ = shootingSpeedMultiplier_ * runningShotCooldown;
    PlayShootSound();
    StartTask(RightShoot(runningRightShotDelay));
    return;
  }
  isRight_ = StandingCooldown();
  Trigger("Idle_Shoot");
  StartTask(RightShoot(At(standingShotDelay, character_)));
}

gl::TimedTask PlayerManager::LeftShoot(float wait) {
  // 1. The shot's delay; an accepted shot fires even if the player died meanwhile.
  co_await gl::Wait(wait);
  // 2. Muzzle flash and bullet; the bullet flies left at its own speed.
  FireBullet(-1).InitializeBullet(1, 0, 0, 1, At(leftShotArtPosition, character_));
}

gl::TimedTask PlayerManager::RightShoot(float wait) {
  co_await gl::Wait(wait);
  // A right bullet carries the run's speed as it is when it leaves.
  FireBullet(1).InitializeBullet(-1, currentSpeed_ * doubleSpeedMultiplier_, 0, 0, {});
}

Bullet& PlayerManager::FireBullet(int side) {
  // 1. Show the flash on the side the bullet leaves, hidden again shortly.
  gl::Object& flash = *At(shootEffect, character_);
  gl::Vec3 at = flash.localPosition();
  at.x = side * std::fabs(at.x);
  flash.SetLocalPosition(at);
  if (auto* art = flash.Get<gl::SpriteRenderer>()) art->flipX = side < 0;
  flash.SetActive(true);
  StartTask(DeactivateShootEffect());
  // 2. The character's bullet at the muzzle, turned as the muzzle is.
  gl::Object& muzzle = *At(bulletSpawnTransform, character_);
  Bullet& bullet = gl::Make(scene(), At(bulletPrefab, character_), muzzle.Position(), muzzle.Rotation());
  scene().Channel<ShotFired>().Raise({side, muzzle.Position()});
  return bullet;
}

gl::TimedTask PlayerManager::DeactivateShootEffect() {
  co_await gl::Wait(shootEffectTime);
  At(shootEffect, character_)->SetActive(false);
}

void PlayerManager::PlayShootSound() {
  At(shootSound, character_)->Play();
}

namespace {
// What a hit heeds and what it costs: the damage rule's table, one row a kind.
// These are the game's rules, not tuning; the items that make a player immune
// to a trap are named by the trap.
enum class Harm { Point, All, None };
struct HitRule {
  HitKind kind;
  const char* name;
  bool dodge;            // a dodge under way lets it pass
  bool invulnerability;  // so does invulnerability
  bool firstHit;         // the first-hit protection takes it instead
  Harm harm;
};
constexpr HitRule kHitRules[] = {
    {HitKind::Monster, "monster", false, false, false, Harm::All},
    {HitKind::Melee, "melee", false, true, true, Harm::Point},  // a grab is no dodgeable blow
    {HitKind::Bullet, "bullet", true, true, true, Harm::Point},
    {HitKind::Trap, "trap", true, true, true, Harm::Point},
    {HitKind::BossShot, "boss shot", true, true, true, Harm::Point},
    {HitKind::Web, "web", true, true, true, Harm::None},  // the web holds; it takes no health
    {HitKind::Touch, "touch", true, true, true, Harm::Point},
    {HitKind::Burn, "burn", false, false, false, Harm::Point},  // nothing keeps the fire off
};

const HitRule& RuleOf(HitKind kind) {
  for (const HitRule& r : kHitRules)
    if (r.kind == kind) return r;
  return kHitRules[0];
}
}  // namespace

const char* HitKindName(HitKind kind) { return RuleOf(kind).name; }

bool PlayerManager::ImmuneTo(int item) const {
  return item != kNoItem && std::find(immunities_.begin(), immunities_.end(), item) != immunities_.end();
}

HitOutcome PlayerManager::TakeHit(const Hit& hit) {
  const HitRule& rule = RuleOf(hit.kind);
  // 1. Nothing reaches a dead player; a dodge or invulnerability where the kind heeds them.
  if (health_ < 1) return HitOutcome::Ignored;
  if ((rule.dodge && isDodgingAnim_) || (rule.invulnerability && invulnerability_ > 0)) return HitOutcome::Ignored;
  // 2. The protection takes the blow, before any immunity is asked.
  if (rule.firstHit && firstHitProtection_) {
    firstHitProtection_ = false;
    return HitOutcome::Absorbed;
  }
  // 3. A worn item the hazard names.
  if (ImmuneTo(hit.immunityItem)) return HitOutcome::Immune;
  // 4. It strikes; the last to strike is remembered for the death screen.
  lastHitKind_ = hit.kind;
  lastHitSource_ = hit.source;
  if (hit.kind == HitKind::Trap) ++trapHits_;
  switch (rule.harm) {
    case Harm::Point: RemoveHealth(hit.dir); break;
    case Harm::All:
      health_ = 0;
      Death();
      break;
    case Harm::None: break;
  }
  return HitOutcome::Struck;
}

void PlayerManager::Heal() {
  if (health_ >= 1 && health_ < startingHealth_) ++health_;
}

void PlayerManager::PlayPickSound(bool money) {
  const auto& list = money ? pickMoneySources : pickSources;
  if (list.empty()) return;
  list[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(list.size())))]->Play();
}

void PlayerManager::SlowDown(float percent) {
  currentSpeed_ += currentSpeed_ * (percent / -100);
  speedMultiplier_ += speedMultiplier_ * ((100 - percent) / 100);
}

void PlayerManager::RemoveHealth(int dir) {
  // 1. One point less.
  health_ -= 1;
  // 2. The blow that kills.
  if (health_ == 0) {
    Death();
    return;
  }
  // 3. The living character bleeds and cries out.
  SpawnBlood(dir);
  At(painSources, 2 * character_ + scene().random().Range(0, 2))->Play();
}

void PlayerManager::SpawnBlood(int dir) {
  const int which = dir == 1 ? 0 : dir == -1 ? 1 : 2;
  gl::Vec3 local{};
  if (dir == 1) {
    local.x = scene().random().Range(-0.08f, 0.08f);
    local.y = scene().random().Range(-0.193f, 0.193f);
  }
  gl::Object* blood = scene().Instantiate(*At(bloodEffects, which), *bloodTransform);
  blood->SetLocalPosition(local);
}

void PlayerManager::Death() {
  Trigger("Death");
  At(deathSource, character_)->Play();
  camAnim->Play();
  scene().Channel<PlayerDied>().Raise({});
}

void PlayerManager::Revive() {
  // 1. The camera's view as it was before the death clip.
  camAnim->Rewind();
  // 2. Whole again, running from the starting speed.
  health_ = startingHealth_;
  Trigger("Run");
  currentSpeed_ = startingSpeed;
  speedMultiplier_ = startingSpeedMultiplier;
  // 3. No muzzle flash left over.
  At(shootEffect, character_)->SetActive(false);
}

void PlayerManager::Trigger(const char* name) { anim_->SetTrigger(name); }

}  // namespace game
