#include "game/bosses/spider_manager.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/bullet_boss.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// The Spider's rules.
constexpr float kEdgeProbe = 1.5f;      // she settles with a point this far right of her on screen
constexpr float kEaseRate = 7;          // per second, the approach's share of the speed gap
constexpr float kSettled = 0.5f;
constexpr int kAttacks = 3;             // attacks before each special
constexpr float kMinAttackWait = 2;
constexpr float kMaxAttackWait = 4;
constexpr double kBeforeSpecial = 0.5;
constexpr int kClimb = 25;              // units a second, up and down
constexpr double kClimbTime = 1;
constexpr double kHanging = 10;
constexpr int kMinRain = 4;             // the rain's items: 4 to 11
constexpr int kMaxRain = 12;
constexpr int kRainSeconds = 10;        // the items come 10 div r whole seconds apart
constexpr float kOwnSpiderAhead = 4;    // her own small spider starts this far right of her
constexpr float kRainDistance = 15;     // the rain's items start this far from the player
constexpr float kRainWebHeight = -2.288f;
}  // namespace

void SpiderManager::Describe(gl::Fields<SpiderManager>& f) {
  DescribeFrame(f);
  f.Value("webPrefab", &SpiderManager::webPrefab).Required();
  f.Ref("webTransform", &SpiderManager::webTransform).Required();
  f.Value("miniSpiderSpawnPos", &SpiderManager::miniSpiderSpawnPos).Required();
  f.Value("miniSpiderPrefabLeft", &SpiderManager::miniSpiderPrefabLeft).Required();
  f.Value("miniSpiderPrefabRight", &SpiderManager::miniSpiderPrefabRight).Required();
  f.Value("groundHeight", &SpiderManager::groundHeight);
  f.Operation("ShootWeb", &SpiderManager::ShootWeb);
  f.Operation("ActualShootWeb", &SpiderManager::ActualShootWeb);
  f.State("lastWeb", &SpiderManager::lastWeb_);
  f.State("goUpDown", &SpiderManager::goUpDown_);
  f.State("specials", &SpiderManager::specials_);
  f.State("webs", &SpiderManager::webs_);
  f.State("smallSpiders", &SpiderManager::smallSpiders_);
  f.State("rainItems", &SpiderManager::rainItems_);
}

void SpiderManager::SpeedRules(float dt) {
  const float S = player().totalSpeed();
  float& v = speed();
  // 1. In position: she stands and idles when the player stands, and runs on with it.
  if (inPos()) {
    if (v > 0 && S <= 0) {
      if (anim()) anim()->SetTrigger("Idle");
    } else if (v <= 0 && S > 0) {
      if (anim()) anim()->SetTrigger("Run");
    }
    v = S;
    return;
  }
  // 2. The approach: slow off screen, then eased to the player's pace.
  const gl::Vec3 at = object().Position();
  if (ViewportX({at.x + kEdgeProbe, at.y, at.z}) >= 1) {
    v = S / 3;
    return;
  }
  v += (S - v) * std::clamp(kEaseRate * dt, 0.0f, 1.0f);
  if (std::fabs(v - S) < kSettled) InPosition();
}

void SpiderManager::OnFrame() {
  BossFrame::OnFrame();
  if (object().destroyPending()) return;
  // The climb and the descent, also after her death; never below the ground.
  if (goUpDown_ == 0) return;
  gl::Vec3 at = object().Position();
  at.y = std::max(groundHeight, at.y + static_cast<float>(goUpDown_) * scene().FrameTime());
  object().SetPosition(at);
}

gl::TimedTask SpiderManager::loopingCoro() {
  // 1. Three attacks; a small spider whenever a web already holds the player.
  for (int i = 0; i < kAttacks; ++i) {
    co_await gl::Wait(scene().random().Range(kMinAttackWait, kMaxAttackWait));
    if (health() <= 0) continue;
    if (scene().random().Range(0, 2) == 1 || WebHolds()) ShootSmallSpider();
    else ShootWeb();
  }
  // 2. A breath, then the special; the rain starts the loop again.
  co_await gl::Wait(kBeforeSpecial);
  LoopDone();
  Special();
}

void SpiderManager::ShootWeb() {
  if (anim()) anim()->SetTrigger("Attack");
}

void SpiderManager::ActualShootWeb() {
  // The clip may run out after her death, or after a web of the rain caught the player.
  if (health() <= 0 || WebHolds()) return;
  SendWeb(webTransform->Position());
}

void SpiderManager::SendWeb(gl::Vec3 at) {
  gl::Object* made = scene().Instantiate(*webPrefab, at, webTransform->Rotation());
  webs_ += 1;
  if (auto* web = made ? made->Get<BulletBoss>() : nullptr) web->InitializeBullet(-1, this, BulletBossType::Web);
}

void SpiderManager::ShootSmallSpider() {
  const gl::Vec3 at = object().Position();
  scene().Instantiate(*miniSpiderPrefabLeft, {at.x + kOwnSpiderAhead, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, 0);
  smallSpiders_ += 1;
}

void SpiderManager::Special() {
  if (health() > 0) StartTask(specialCoro());
}

gl::TimedTask SpiderManager::specialCoro() {
  specials_ += 1;
  // 1. The climb, out of view; a change, so that overlapping specials add up.
  goUpDown_ += kClimb;
  co_await gl::Wait(kClimbTime);
  // 2. Hanging above: the rain.
  goUpDown_ -= kClimb;
  StartTask(SpawnSmallSpidersCoro());
  co_await gl::Wait(kHanging);
  // 3. The descent, down to the ground at most.
  goUpDown_ -= kClimb;
  co_await gl::Wait(kClimbTime);
  goUpDown_ += kClimb;
  // 4. The last special to end puts her back on the ground, within reach.
  specials_ -= 1;
  if (specials_ == 0) {
    goUpDown_ = 0;
    gl::Vec3 at = object().Position();
    object().SetPosition({at.x, groundHeight, at.z});
  }
}

gl::TimedTask SpiderManager::SpawnSmallSpidersCoro() {
  // 1. How many items, and how far apart in whole seconds.
  const int r = scene().random().Range(kMinRain, kMaxRain);
  const int q = kRainSeconds / r;
  // 2. The items; a 0 s wait is still the next frame. The rain ends with her.
  for (int i = 0; i < r; ++i) {
    if (q > 0) co_await gl::Wait(q);
    else co_await gl::NextFrame();
    if (health() <= 0) co_return;
    rainItems_ += 1;
    if (scene().random().Range(0, 2) == 1 || WebHolds()) SmallSpiderRand();
    else WebRand();
  }
  // 3. The loop again, wherever she hangs.
  StartLooping();
}

void SpiderManager::WebRand() {
  if (!playerAlive()) return;
  const gl::Vec3 p = player().object().Position();
  SendWeb({p.x + kRainDistance, kRainWebHeight, webTransform->Position().z});
}

void SpiderManager::SmallSpiderRand() {
  if (!playerAlive()) return;
  const float px = player().object().Position().x;
  if (scene().random().Range(0, 2) == 1)
    scene().Instantiate(*miniSpiderPrefabRight, {px - kRainDistance, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, 0);
  else
    scene().Instantiate(*miniSpiderPrefabLeft, {px + kRainDistance, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, 0);
  smallSpiders_ += 1;
}

}  // namespace game
