#include "game/registry.h"

#include <cstdio>

#include "game/bosses/boss_manager.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "game/input/swipe_detector.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "game/world/destroy_self.h"
#include "platform/core/engine.h"

namespace game {

void RegisterBehaviours(gl::TypeRegistry& r) {
  gl::RegisterPlatformBehaviours(r);
  r.Register<SwipeDetector>("SwipeDetector");
  r.Register<PlayerManager>("PlayerManager");
  r.Register<BigMonsterManager>("BigMonsterManager");
  r.Register<UIManager>("UIManager");
  r.Register<DestroySelf>("DestroySelf");
  r.Register<BossManager>("BossManager");
  r.Register<HunterManager>("HunterManager");
  r.Register<NyaManager>("NyaManager");
  r.Register<SpiderManager>("SpiderManager");
}

std::vector<std::string> BuildScenes() { return {"scenes/menu.json", "scenes/run.json"}; }

std::string SummaryFields(gl::Scene& scene) {
  gl::Object* p = scene.FindWithTag("Player");
  auto* player = p ? p->Get<PlayerManager>() : nullptr;
  if (!player) return {};
  // 3 world units make a metre.
  char out[96];
  std::snprintf(out, sizeof out, "distance=%d health=%d", static_cast<int>(p->Position().x / 3), player->health);
  return out;
}

}  // namespace game
