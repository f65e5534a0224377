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
}

void RunEconomy::OnCreated() {
  scene().Channel<EnemyDied>().Subscribe(*this, [this](const EnemyDied& e) {
    EnemyDrop(scene(), *player, *cam, e.where, e.drops, e.dropY);
  });
  scene().Channel<LootPickedUp>().Subscribe(*this, [this](const LootPickedUp& l) {
    if (l.coins > 0) runScreen->AddCoins(l.coins);
  });
}

}  // namespace game
