// The run's economy: what a killed enemy drops and what loot pays. It makes an
// enemy's drop when it hears EnemyDied (handing the loot the player and the
// camera) and credits the coins of every LootPickedUp, enemies' and bosses'
// alike, to the run screen, which adds the money bonus and keeps the bank.
//
// Easy to break: coins reach the run screen only through here; the player is
// asked only for its pick-up sound and its power-ups.
#pragma once

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;
class UIManager;
struct EnemyDied;

class RunEconomy : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<RunEconomy>& f);
  void OnCreated() override;

  // --- wiring, set by the run scene ---
  gl::Ref<PlayerManager> player;
  gl::Ref<gl::Camera> cam;
  gl::Ref<UIManager> runScreen;
  // The enemies' drop table: r in [1, 101) drops the first entry of an
  // enemy's dropsPrefabs whose bound it does not pass; past the last, nothing.
  std::vector<int> dropChances;
  float dropAhead = 0;  // an enemy's loot appears this far ahead of where it died

 private:
  void Drop(const EnemyDied& e);
};

}  // namespace game
