#include "game/player/player_manager.h"

#include <cstdio>

#include "game/bosses/boss_manager.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "game/input/swipe_detector.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The rules of the run, not tuning: tuning lives in the run scene.
constexpr float kSpaceKeyX = 742;          // 247 m, just short of the first boss at 250 m
constexpr float kDoubleSpeedFloor = 7;     // double speed never runs slower than this
constexpr float kDodgeAfterLeftShot = 0.45f;
constexpr float kAccelerationDecay = 15;   // seconds: time constant of the acceleration's decay

template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

void PlayerManager::Describe(gl::Fields<PlayerManager>& f) {
  f.Value("character", &PlayerManager::character);
  f.Value("controllers", &PlayerManager::controllers).AtLeast(3);
  f.Value("artStartingSprites", &PlayerManager::artStartingSprites).AtLeast(3);
  f.Value("artStartingScales", &PlayerManager::artStartingScales).AtLeast(3);
  f.Ref("monster", &PlayerManager::monster);
  f.Ref("art", &PlayerManager::art);
  f.Value("startingSpeed", &PlayerManager::startingSpeed);
  f.Value("startingSpeedMultiplier", &PlayerManager::startingSpeedMultiplier);
  f.Value("speedMultiplier", &PlayerManager::speedMultiplier);
  f.Value("currentSpeed", &PlayerManager::currentSpeed);
  f.Value("beforeStopSpeed", &PlayerManager::beforeStopSpeed);
  f.Value("isDodging", &PlayerManager::isDodging);
  f.Value("isDodgingAnim", &PlayerManager::isDodgingAnim);
  f.Value("isLeft", &PlayerManager::isLeft);
  f.Value("isRight", &PlayerManager::isRight);
  f.Value("bulletPrefab", &PlayerManager::bulletPrefab);
  f.Refs("bulletSpawnTransform", &PlayerManager::bulletSpawnTransform);
  f.Ref("bloodTransform", &PlayerManager::bloodTransform);
  f.Value("bloodEffects", &PlayerManager::bloodEffects).AtLeast(3);
  f.Refs("shootEffect", &PlayerManager::shootEffect).AtLeast(3);
  f.Value("startingHealth", &PlayerManager::startingHealth);
  f.Value("health", &PlayerManager::health);
  f.Refs("healthImgs", &PlayerManager::healthImgs).AtLeast(8);
  f.Value("healthSprite1", &PlayerManager::healthSprite1);
  f.Value("healthSprite2", &PlayerManager::healthSprite2);
  f.Value("numsStopping", &PlayerManager::numsStopping);
  f.Value("numsStoppingWEB", &PlayerManager::numsStoppingWEB);
  f.Value("invulnerability", &PlayerManager::invulnerability);
  f.Value("doubleSpeed", &PlayerManager::doubleSpeed);
  f.Value("doubleSpeedMultiplier", &PlayerManager::doubleSpeedMultiplier);
  f.Value("immuneToFireTraps", &PlayerManager::immuneToFireTraps);
  f.Value("immuneToStoneTraps", &PlayerManager::immuneToStoneTraps);
  f.Value("immuneToTentacleTraps", &PlayerManager::immuneToTentacleTraps);
  f.Value("immuneToWoodTraps", &PlayerManager::immuneToWoodTraps);
  f.Value("firstHitProtection", &PlayerManager::firstHitProtection);
  f.Value("shootingSpeedMultiplier", &PlayerManager::shootingSpeedMultiplier);
  f.Refs("deathSource", &PlayerManager::deathSource).AtLeast(3);
  f.Refs("painSources", &PlayerManager::painSources).AtLeast(6);
  f.Refs("pickSources", &PlayerManager::pickSources);
  f.Refs("pickMoneySources", &PlayerManager::pickMoneySources);
  f.Refs("shootSound", &PlayerManager::shootSound);
  f.Refs("dropObjects", &PlayerManager::dropObjects).AtLeast(2);
  f.Refs("dropTimers", &PlayerManager::dropTimers).AtLeast(2);
  f.Ref("reflectionsObject", &PlayerManager::reflectionsObject);
  f.Ref("camAnim", &PlayerManager::camAnim);
  f.Value("waitTimeDodge1", &PlayerManager::waitTimeDodge1).AtLeast(3);
  f.Ref("bossManager", &PlayerManager::bossManager);
  f.Value("totalSpeed", &PlayerManager::totalSpeed);
  f.Operation("StartDodgingAnim", &PlayerManager::StartDodgingAnim);
  f.Operation("StopDodgingAnim", &PlayerManager::StopDodgingAnim);
}

void PlayerManager::OnCreated() {
  swipeToken_ = SwipeDetector::OnSwipe.Subscribe([this] { OnSwipe(); });
  leftToken_ = SwipeDetector::OnClickLeft.Subscribe([this] { OnClickLeft(); });
  rightToken_ = SwipeDetector::OnClickRight.Subscribe([this] { OnClickRight(); });
}

void PlayerManager::OnDestroyed() {
  SwipeDetector::OnSwipe.Unsubscribe(swipeToken_);
  SwipeDetector::OnClickLeft.Unsubscribe(leftToken_);
  SwipeDetector::OnClickRight.Unsubscribe(rightToken_);
}

void PlayerManager::OnStart() {
  Progress progress(scene().store());
  // 1. The animation state machine on our own object.
  anim = object().Get<gl::Animator>();
  // 2. The character: its controller, its picture and the picture's scale.
  character = progress.SelectedCharacter();
  if (anim && At(controllers, character)) anim->SetController(*At(controllers, character));
  if (art) {
    if (auto* scale = At(artStartingScales, character)) art->object().SetLocalScale(*scale);
    if (auto* sprite = At(artStartingSprites, character)) art->picture = *sprite;
  }
  // 3. Health before the items add to it; the run animation.
  startingHealth = 3;
  Trigger("Run");
  // 4. The run screen.
  if (gl::Object* ui = scene().FindWithTag("UIManager")) uiManager = ui->Get<UIManager>();
  // 5. The reflection belongs to the mansion and the laboratory only.
  const int map = progress.Map();
  if (reflectionsObject) reflectionsObject->SetActive(map == kMansion || map == kLaboratory);
  // 6. Active items, slot by slot in ascending order.
  for (int slot = kFirstActiveSlot; slot <= kLastActiveSlot; ++slot) ApplyItem(progress.ItemInSlot(slot));
  // 7. One icon per point of starting health.
  for (std::size_t i = 0; i < healthImgs.size(); ++i)
    if (healthImgs[i]) healthImgs[i]->object().SetActive(static_cast<int>(i) < startingHealth);
  // 8. Health and speeds, after the items so speed items raise the floor too.
  health = startingHealth;
  speedMultiplier = startingSpeedMultiplier;
  currentSpeed = startingSpeed;
  // 9. Start the chase unless the slow-monster item already did.
  if (monster && !monster->init) monster->Init(1);
  // 10. No muzzle flash yet.
  if (auto* flash = At(shootEffect, character); flash && *flash) (*flash)->SetActive(false);
}

void PlayerManager::ApplyItem(int item) {
  switch (item) {
    case 1: if (uiManager) uiManager->Percent50Money = true; break;
    case 2: if (uiManager) uiManager->Percent25Money = true; break;
    case 3: immuneToFireTraps = true; break;
    case 4: immuneToStoneTraps = true; break;
    case 5: immuneToTentacleTraps = true; break;
    case 6:
    case 7: startingSpeed *= 1.1f; break;
    case 8: firstHitProtection = true; break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 21: startingHealth += 1; break;
    case 14:
      if (gl::Object* m = scene().FindWithTag("BigMonster"))
        if (auto* big = m->Get<BigMonsterManager>()) big->Init(0.8f);
      break;
    case 15: shootingSpeedMultiplier = 0.8f; break;
    case 16: shootingSpeedMultiplier = 0.85f; break;
    case 17: shootingSpeedMultiplier = 0.9f; break;
    case 18: shootingSpeedMultiplier = 0.95f; break;
    case 19: shootingSpeedMultiplier = 0.8f; break;
    case 20: startingSpeed *= 1.15f; break;
    default: break;  // 13 is the shop's discount; 0 is an empty slot
  }
}

void PlayerManager::OnFrame() {
  const float dt = scene().FrameTime();
  // 1. Development key: jump to just short of the first boss.
  if (scene().input().GetKeyDown(gl::Key::Space)) {
    gl::Vec3 p = object().Position();
    object().SetPosition({kSpaceKeyX, p.y, p.z});
  }
  // 2. Running.
  if (health >= 1) {
    if (numsStopping != 0) {
      if (currentSpeed > 0) beforeStopSpeed = currentSpeed;
      currentSpeed = 0;
      totalSpeed = 0;
    } else {
      if (currentSpeed <= 0) currentSpeed = beforeStopSpeed;  // the first step after a stop
      if (CanIncreseSpeed()) {
        currentSpeed += dt * speedMultiplier;
        speedMultiplier += dt * (speedMultiplier / -kAccelerationDecay);
      }
      if (currentSpeed < startingSpeed) currentSpeed = startingSpeed;
      totalSpeed = currentSpeed * doubleSpeedMultiplier;  // the multiplier the last step left
      gl::Vec3 p = object().Position();
      p.x += totalSpeed * dt;
      object().SetPosition(p);
    }
  }
  // 3. Invulnerability countdown.
  if (invulnerability > 0) {
    invulnerability -= dt;
    if (health >= 1) ShowCountdown(At(dropObjects, 0) ? dropObjects[0] : nullptr, At(dropTimers, 0) ? dropTimers[0] : nullptr,
                                   static_cast<int>(invulnerability));
  } else if (At(dropObjects, 0) && dropObjects[0]) {
    dropObjects[0]->SetActive(false);
  }
  // 4. Double-speed countdown: it reads one more than the time left, truncated.
  if (doubleSpeed > 0) {
    doubleSpeed -= dt;
    if (health >= 1) ShowCountdown(At(dropObjects, 1) ? dropObjects[1] : nullptr, At(dropTimers, 1) ? dropTimers[1] : nullptr,
                                   static_cast<int>(doubleSpeed) + 1);
    doubleSpeedMultiplier = 2;
  } else {
    doubleSpeedMultiplier = 1;
    if (At(dropObjects, 1) && dropObjects[1]) dropObjects[1]->SetActive(false);
  }
  // 5. The dead show no countdowns.
  if (health <= 0)
    for (auto& box : dropObjects)
      if (box) box->SetActive(false);
  // 6. The run clip plays twice as fast during double speed.
  if (anim) anim->SetFloat("Speed", doubleSpeedMultiplier);
  // 7. Cooldowns.
  for (float* timer : {&isDodging, &isLeft, &isRight})
    if (*timer > 0) *timer -= dt;
  // 8. Health icons: full up to the health, empty after it.
  for (int i = 0; i < startingHealth && i < static_cast<int>(healthImgs.size()); ++i)
    if (auto& icon = healthImgs[static_cast<std::size_t>(i)]) icon->picture = i < health ? healthSprite1 : healthSprite2;
}

void PlayerManager::ShowCountdown(const gl::Ref<gl::Object>& box, const gl::Ref<gl::UiLabel>& label, int number) {
  if (box) box->SetActive(true);
  if (!label) return;
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  label->text = text;
}

bool PlayerManager::CanIncreseSpeed() const {
  if (doubleSpeed > 0) return false;
  gl::Object* boss = bossManager ? bossManager->currentBoss.get() : nullptr;
  if (!boss) return true;
  return !(boss->Get<SpiderManager>() || boss->Get<HunterManager>() || boss->Get<NyaManager>());
}

void PlayerManager::StopPlayer() {
  if (numsStopping == 0) Trigger("Idle");
  numsStopping += 1;
}

void PlayerManager::ResumePlayer() {
  numsStopping -= 1;
  if (numsStopping == 0) Trigger("Run");
}

void PlayerManager::AddDoubleSpeed(float n) {
  if (currentSpeed < kDoubleSpeedFloor) currentSpeed = kDoubleSpeedFloor;
  doubleSpeed = n;
}

void PlayerManager::OnSwipe() {
  if (health < 1 || isDodging > 0 || isLeft > kDodgeAfterLeftShot || numsStopping != 0) return;
  Trigger("Dodge");
  if (auto* wait = At(waitTimeDodge1, character)) isDodging = *wait;
}

// Shots on taps come with the shooting rules; until then a tap is dropped.
void PlayerManager::OnClickLeft() {}
void PlayerManager::OnClickRight() {}

void PlayerManager::RemoveHealth(int dir) {
  const bool wasAlive = health > 0;
  // 1. One point less; other parts read health going below 0 too.
  health -= 1;
  // 2. The blow that kills.
  if (health == 0) {
    Death();
    return;
  }
  // 3. A living character bleeds and cries out; a dead one does neither.
  if (!wasAlive) return;
  SpawnBlood(dir);
  if (auto* pain = At(painSources, 2 * character + scene().random().Range(0, 2)); pain && *pain) (*pain)->Play();
}

void PlayerManager::RemoveAllHealth() {
  health = 0;
  Death();
}

void PlayerManager::SpawnBlood(int dir) {
  const int which = dir == 1 ? 0 : dir == -1 ? 1 : 2;
  auto* effect = At(bloodEffects, which);
  if (!effect || !*effect || !bloodTransform) return;
  gl::Vec3 local{};
  if (dir == 1) {
    local.x = scene().random().Range(-0.08f, 0.08f);
    local.y = scene().random().Range(-0.193f, 0.193f);
  }
  gl::Object* blood = scene().Instantiate(**effect, *bloodTransform);
  blood->SetLocalPosition(local);
}

void PlayerManager::Death() {
  Trigger("Death");
  if (auto* cry = At(deathSource, character); cry && *cry) (*cry)->Play();
  if (camAnim) camAnim->Play();
  if (uiManager) uiManager->Death();
}

void PlayerManager::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void PlayerManager::HashState(gl::StateHasher& h) const { h.Add(character); }

}  // namespace game
