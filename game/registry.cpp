/*
 * Ties the game to the engine. It gives each behaviour class the name scene documents use, lists
 * the scenes by build index and wires the recorder that keeps a run when it sets a new best. It
 * also describes a scene in two forms, a line of text and a JSON object. Both look up the scene's
 * UIManager first and leave out the run's figures when there is none, so they work in the menu
 * too.
 */
#include "game/registry.h"

#include <cstdio>

#include "game/ads/advert_card.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/rewarded_ads.h"
#include "game/audio/music.h"
#include "game/audio/random_track.h"
#include "game/audio/sounds.h"
#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "game/input/swipe_detector.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/enemies/bullet.h"
#include "game/enemies/distance_enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/loot_projectile.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/run_economy.h"
#include "game/enemies/small_spider_melee.h"
#include "game/enemies/trap_manager.h"
#include "game/ui/run_history_writer.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/controls_panel.h"
#include "game/ui/fade_in.h"
#include "game/ui/first_run.h"
#include "game/ui/item_shop.h"
#include "game/ui/owned_item.h"
#include "game/ui/save_notice.h"
#include "game/ui/menu_manager.h"
#include "game/ui/ui_manager.h"
#include "game/world/block.h"
#include "game/world/block_spawner.h"
#include "game/world/move_background.h"
#include "game/world/new_block_collider.h"
#include "game/world/big_monster_manager.h"
#include "game/world/destroy_self.h"
#include "platform/engine/engine.h"

namespace game {

// The string, not the class name, is what a scene document holds, so a class can be renamed freely
// while its string stays. A new behaviour needs a line here before a document can name it.
void RegisterBehaviours(gl::TypeRegistry& r) {
  gl::RegisterPlatformBehaviours(r);
  r.Register<SwipeDetector>("SwipeDetector");
  r.Register<PlayerManager>("PlayerManager");
  r.Register<BigMonsterManager>("BigMonsterManager");
  r.Register<UIManager>("UIManager");
  r.Register<DestroySelf>("DestroySelf");
  r.Register<BlockSpawner>("BlockSpawner");
  r.Register<Block>("Block");
  r.Register<NewBlockCollider>("NewBlockCollider");
  r.Register<MoveBackground>("MoveBackground");
  r.Register<EnemySpawner>("EnemySpawner");
  r.Register<Bullet>("Bullet");
  r.Register<MeleeEnemy>("MeleeEnemy");
  r.Register<SmallSpiderMelee>("SmallSpiderMelee");
  r.Register<DistanceEnemy>("DistanceEnemy");
  r.Register<LootProjectile>("LootProjectile");
  r.Register<RunEconomy>("RunEconomy");
  r.Register<TrapManager>("TrapManager");
  r.Register<MenuManager>("MenuManager");
  r.Register<OpenURL>("OpenURL");
  r.Register<ItemShop>("ItemShop");
  r.Register<OwnedItem>("OwnedItem");
  r.Register<FadeIn>("FadeIn");
  r.Register<FirstRun>("FirstRun");
  r.Register<RunHistoryWriter>("RunHistoryWriter");
  r.Register<StatisticsPanel>("StatisticsPanel");
  r.Register<ControlsPanel>("ControlsPanel");
  r.Register<SaveNotice>("SaveNotice");
  r.Register<AdsInitializer>("AdsInitializer");
  r.Register<RewardedAds>("RewardedAds");
  r.Register<AdvertCard>("AdvertCard");
  r.Register<Sounds>("Sounds");
  r.Register<Music>("Music");
  r.Register<RandomTrack>("RandomTrack");
  r.Register<BossManager>("BossManager");
  r.Register<HunterManager>("HunterManager");
  r.Register<BulletBoss>("BulletBoss");
  r.Register<NyaManager>("NyaManager");
  r.Register<SpiderManager>("SpiderManager");
}

// The order is the build index: kMenuScene and kRunScene point into this list, and RunFigures
// calls index 0 the menu.
std::vector<std::string> BuildScenes() { return {"scenes/menu.json", "scenes/run.json"}; }

// Strictly greater, so a run that only equals the old best is not kept: 500 after 500 is false,
// 501 after 500 is true.
bool SetNewBest(gl::ProgressStore& before, gl::ProgressStore& now) {
  return Progress(now).BestDistance() > Progress(before).BestDistance();
}

// SetNewBest and SummaryFields go in as functions, because their answers depend on stores and a
// scene that are only handed to them later.
gl::RunTape::Options BestRunTape(const std::filesystem::path& file, const std::filesystem::path& assets, const std::string& version) {
  gl::RunTape::Options o;
  o.scene = kRunScene;
  o.file = file;
  o.assets = assets;
  o.version = version;
  o.setNewBest = SetNewBest;
  o.summaryFields = SummaryFields;
  return o;
}

std::string SummaryFields(gl::Scene& scene) {
  // What a tester wants to read from a run: how far, how rich, how many objects.
  Progress progress(scene.store());
  // Used for both snprintf calls. The fixed words and the numbers at their longest stay under 120
  // characters in either, so nothing is cut; check this sum when adding a field.
  char out[160];
  // Items owned, and how many of them are worn in the active slots.
  int owned = 0, active = 0;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (progress.ItemInSlot(slot) != kNoItem) {
      ++owned;
      // The comparison adds 1 or 0. Items in slots 2, 15 and 16 give items=3 active=2.
      active += slot >= kFirstActiveSlot;
    }
  std::snprintf(out, sizeof out, "map=%d best=%d bank=%d items=%d active=%d objects=%zu", progress.Map(), progress.BestDistance(),
                progress.Coins(), owned, active, scene.ObjectCount());
  // Copied out here because the buffer is written again below for the run's figures.
  std::string fields = out;
  // Last, so a tester sees at once whether best and bank will be there next launch.
  fields += " store=";
  fields += scene.store().Status();
  // The summary reads whichever scene is on: the run screen only in a run.
  auto* ui = scene.FindBehaviour<UIManager>();
  if (!ui) return fields;
  // traps= counts the wounds traps dealt this run; kills= and shots= are this run's too.
  std::snprintf(out, sizeof out, "distance=%d coins=%d health=%d traps=%d kills=%d shots=%d ", ui->currentDistance(), ui->coins(),
                ui->player->health(), ui->player->trapHits(), ui->kills(), ui->shots());
  // The run's figures go in front of the stored ones; the space that ends their format keeps the
  // two parts separate.
  return out + fields;
}

// Built in layers: scene, time scale and menu are there in any scene, the other keys only when the
// object they come from is found. A reader of the dump must therefore accept missing keys.
nlohmann::json RunFigures(gl::Scene& scene) {
  // What a person checking a run wants at a glance, read off the live scene.
  const auto F = [](float v) { return gl::codec_detail::ShortFloat(v); };
  nlohmann::json out;
  out["scene"] = scene.buildIndex() == 0 ? "menu" : "run";
  out["timeScale"] = F(scene.TimeScale());
  auto* ui = scene.FindBehaviour<UIManager>();
  std::string menu;
  if (ui) {
    // Each row pairs the word for the dump with a pointer to the UIManager's own reference. The
    // rows' order is also the order of the words when several menus show.
    const std::pair<const char*, const gl::Ref<gl::Object>*> menus[] = {
        {"pause", &ui->pauseMenu},           {"death", &ui->winMenu},         {"death with advert", &ui->winMenuAds},
        {"professor unlocked", &ui->professorMenu}, {"witch unlocked", &ui->witchMenu}};
    for (auto& [name, ref] : menus)
      if (*ref && (*ref)->activeInHierarchy()) menu += (menu.empty() ? "" : " and ") + std::string(name);
    out["distance"] = ui->currentDistance();
    out["coins"] = ui->coins();
    // What ended the run ("none" while alive) and whether it was a new best.
    out["deathCause"] = ui->deathCause().Word();
    out["newBest"] = ui->newBest();
    // The first run's lesson: whether this run teaches, and the prompt on screen.
    if (auto* lesson = scene.FindBehaviour<FirstRun>()) {
      out["firstRun"] = lesson->firstRun();
      out["prompt"] = GestureName(lesson->prompt());
    }
    out["kills"] = ui->kills();
    out["shots"] = ui->shots();
  }
  // Set outside the block above, so a scene without a UIManager still reports "none".
  out["menu"] = menu.empty() ? "none" : menu;
  auto* player = scene.FindBehaviour<PlayerManager>();
  if (!player) return out;
  // x is the place in the scene, which shifts when the world is moved; DistanceRun gives the
  // distance from the start. "stopped" adds the stop count and the web count, so it is a number of
  // holds counted and not a yes or no.
  out["player"] = {{"x", F(player->object().Position().x)},
                   {"health", player->health()},
                   {"speed", F(player->currentSpeed())},
                   {"totalSpeed", F(player->totalSpeed())},
                   {"dodging", F(player->isDodging())},
                   {"invulnerability", F(player->invulnerability())},
                   {"doubleSpeed", F(player->doubleSpeed())},
                   {"stopped", player->numsStopping() + player->numsStoppingWEB()}};
  if (player->monster) {
    // Positive while the player is ahead, since the run goes right: player at 12 and monster at 4
    // give a gap of 8.
    out["monster"] = {{"gap", F(player->object().Position().x - player->monster->object().Position().x)},
                      {"speed", F(player->monster->currentSpeed())}};
  }
  return out;
}

}  // namespace game
