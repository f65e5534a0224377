#include "game/bosses/spider_manager.h"

#include <algorithm>

#include "game/bosses/bullet_boss.h"
#include "game/enemies/corridor_enemy.h"
#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

void SpiderManager::Describe(gl::Fields<SpiderManager>& f) {
  DescribeFrame(f);
  f.Value("webPrefab", &SpiderManager::webPrefab).Required();
  f.Ref("webTransform", &SpiderManager::webTransform).Required();
  f.Value("miniSpiderSpawnPos", &SpiderManager::miniSpiderSpawnPos).Required();
  f.Value("miniSpiderPrefabLeft", &SpiderManager::miniSpiderPrefabLeft).Required();
  f.Value("miniSpiderPrefabRight", &SpiderManager::miniSpiderPrefabRight).Required();
  f.Value("groundHeight", &SpiderManager::groundHeight).Required();
  f.Ref("thread", &SpiderManager::thread).Required();
  f.Value("edgeProbe", &SpiderManager::edgeProbe).Required();
  f.Value("attacksPerLoop", &SpiderManager::attacksPerLoop).Required();
  f.Value("attackWait", &SpiderManager::attackWait).Required();
  f.Value("beforeSpecial", &SpiderManager::beforeSpecial).Required();
  f.Value("climbSpeed", &SpiderManager::climbSpeed).Required();
  f.Value("climbTime", &SpiderManager::climbTime).Required();
  f.Value("hangTime", &SpiderManager::hangTime).Required();
  f.Value("rainCount", &SpiderManager::rainCount).Required();
  f.Value("rainSeconds", &SpiderManager::rainSeconds).Required();
  f.Value("ownSpiderAhead", &SpiderManager::ownSpiderAhead).Required();
  f.Value("rainDistance", &SpiderManager::rainDistance).Required();
  f.Value("rainWebHeight", &SpiderManager::rainWebHeight).Required();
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
    if (v > 0 && S <= 0) anim->SetTrigger("Idle");
    else if (v <= 0 && S > 0) anim->SetTrigger("Run");
    v = S;
    return;
  }
  // 2. The approach: slow off screen, then eased to the player's pace.
  const gl::Vec3 at = object().Position();
  Approach({at.x + edgeProbe, at.y, at.z}, dt);
}

void SpiderManager::OnStart() {
  BossFrame::OnStart();
  // Her thread goes with her.
  Fell.Subscribe(*this, [this] { thread->SetActive(false); });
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
  for (int i = 0; i < attacksPerLoop; ++i) {
    co_await gl::Wait(scene().random().Range(attackWait.min, attackWait.max));
    if (health() <= 0) continue;
    if (scene().random().Range(0, 2) == 1 || WebHolds()) ShootSmallSpider();
    else ShootWeb();
  }
  // 2. A breath, then the special; the rain starts the loop again.
  co_await gl::Wait(beforeSpecial);
  LoopDone();
  Special();
}

void SpiderManager::ShootWeb() { anim->SetTrigger("Attack"); }

void SpiderManager::ActualShootWeb() {
  // The clip may run out after her death, or after a web of the rain caught the player.
  if (health() <= 0 || WebHolds()) return;
  SendWeb(webTransform->Position());
}

void SpiderManager::SendWeb(gl::Vec3 at) {
  BulletBoss& web = gl::Make(scene(), webPrefab, at, webTransform->Rotation());
  webs_ += 1;
  web.InitializeBullet(-1, this, BulletBossType::Web);
  web.FadesWith(*this);
}

void SpiderManager::ShootSmallSpider() {
  const gl::Vec3 at = object().Position();
  MakeEnemy(scene(), *miniSpiderPrefabLeft, {at.x + ownSpiderAhead, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, player(), camera());
  smallSpiders_ += 1;
}

void SpiderManager::Special() {
  if (health() > 0) StartTask(specialCoro());
}

gl::TimedTask SpiderManager::specialCoro() {
  specials_ += 1;
  // 1. The climb, out of view; a change, so that overlapping specials add up.
  goUpDown_ += climbSpeed;
  co_await gl::Wait(climbTime);
  // 2. Hanging above: the rain.
  goUpDown_ -= climbSpeed;
  StartTask(SpawnSmallSpidersCoro());
  co_await gl::Wait(hangTime);
  // 3. The descent, down to the ground at most.
  goUpDown_ -= climbSpeed;
  co_await gl::Wait(climbTime);
  goUpDown_ += climbSpeed;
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
  const int r = scene().random().Range(rainCount.min, rainCount.max + 1);
  const int q = rainSeconds / r;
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
  SendWeb({p.x + rainDistance, rainWebHeight, webTransform->Position().z});
}

void SpiderManager::SmallSpiderRand() {
  if (!playerAlive()) return;
  const float px = player().object().Position().x;
  if (scene().random().Range(0, 2) == 1)
    MakeEnemy(scene(), *miniSpiderPrefabRight, {px - rainDistance, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, player(), camera());
  else
    MakeEnemy(scene(), *miniSpiderPrefabLeft, {px + rainDistance, miniSpiderSpawnPos.y, miniSpiderSpawnPos.z}, player(), camera());
  smallSpiders_ += 1;
}

}  // namespace game
