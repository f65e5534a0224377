/*
 * Two scene channels drive this code: a death event leads to one random draw that may spawn loot,
 * and a pick-up event pays its coins to the run screen.
 */
#include "game/enemies/run_economy.h"

#include "game/enemies/enemy.h"
#include "game/enemies/loot_projectile.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"

namespace game {

void RunEconomy::Describe(gl::Fields<RunEconomy>& f) {
  f.Ref("player", &RunEconomy::player).Required();
  f.Ref("cam", &RunEconomy::cam).Required();
  f.Ref("runScreen", &RunEconomy::runScreen).Required();
  f.Value("dropChances", &RunEconomy::dropChances).AtLeast(1).Required();
  f.Value("dropAhead", &RunEconomy::dropAhead);
}

void RunEconomy::OnCreated() {
  scene().Channel<EnemyDied>().Subscribe(*this, [this](const EnemyDied& e) { Drop(e); });
  scene().Channel<LootPickedUp>().Subscribe(*this, [this](const LootPickedUp& l) {
    if (l.coins > 0) runScreen->AddCoins(l.coins);
  });
}

void RunEconomy::Drop(const EnemyDied& e) {
  // An enemy without loot draws nothing; a list without the drawn entry drops nothing.
  if (e.drops.empty()) return;
  // The draw is 1 to 100; with bounds {60, 90}, 75 passes 60 and picks entry 1, while 95 picks
  // none.
  const int entry = EnemyDropEntry(scene().random().Range(1, 101), dropChances);
  if (entry < 0 || entry >= static_cast<int>(e.drops.size())) return;
  const gl::TemplateRef& loot = e.drops[static_cast<std::size_t>(entry)];
  if (!loot) return;
  // Height comes from the event's dropY, not from where the enemy died; only x is shifted.
  DropLoot(scene(), *player, *cam, *loot, {e.where.x + dropAhead, e.dropY, e.where.z});
}

}  // namespace game
