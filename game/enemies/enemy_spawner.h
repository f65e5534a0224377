// The enemy spawner: rounds of ranged and melee enemies, released one at a time
// with a wait that shrinks after each release, every round bigger than the
// last; and, apart from the rounds, a chain of traps ahead of the player.
// Which enemies come is the map's entry in one list of maps.
//
// Easy to break: the next round is always worked out from the waits and
// numbers as they stood when the current round began (the Old values), never
// from what the releases of the round did to them.
#pragma once

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class CorridorEnemy;
class PlayerManager;
class TrapManager;

class EnemySpawner : public gl::Behaviour {
 public:
  // One kind of enemy a map sends: its template and the height (y, z) it runs at.
  struct Entry {
    gl::TemplateRef enemy;
    float y = 0;
    float z = 0;
    static void Describe(gl::RecordFields<Entry>& f);
  };
  // What one map sends; the list of these is indexed by the map number.
  struct MapEnemies {
    std::vector<Entry> ranged;
    std::vector<Entry> melee;
    static void Describe(gl::RecordFields<MapEnemies>& f);
  };
  // A trap and the scene point whose height and turn it takes.
  struct Trap {
    gl::TemplateRef trap;
    gl::Ref<gl::Object> point;
    static void Describe(gl::RecordFields<Trap>& f);
  };

  static void Describe(gl::Fields<EnemySpawner>& f);
  void OnActivated() override;
  void OnStart() override;
  void OnFrame() override;

  // Begins the next round; also the run screen's continue after a death.
  void NewRound();
  void SpawnEnemyLong();
  void SpawnEnemyMelee();
  // A trap laid at `at`, turned by `rotation`, handed the player and the camera.
  TrapManager& LayTrap(const gl::ObjectTemplate& trap, gl::Vec3 at, float rotation);

  // --- run state ---
  int map() const { return map_; }
  int round() const { return round_; }
  int longNum() const { return longNum_; }
  int meleeNum() const { return meleeNum_; }
  int trapsNum() const { return trapsNum_; }
  int totalEnemies() const { return totalEnemies_; }
  float timeBtwnEnemiesLong() const { return timeBtwnEnemiesLong_; }
  float timeBtwnEnemiesMelee() const { return timeBtwnEnemiesMelee_; }
  int enemiesLongPerRound() const { return enemiesLongPerRound_; }
  int enemiesMeleePerRound() const { return enemiesMeleePerRound_; }

  // --- tuning and wiring, set by the run scene ---
  gl::Ref<PlayerManager> player;
  gl::Ref<gl::Camera> cam;  // handed to the enemies and traps it makes
  std::vector<MapEnemies> maps;
  float timeBtwnEnemiesLongStart = 4;
  float timeBtwnEnemiesMeleeStart = 4;
  float minRandomnessTimeLong = 0;
  float maxRandomnessTimeLong = 1;
  float minRandomnessTimeMelee = 0;
  float maxRandomnessTimeMelee = 1;
  int enemiesLongPerRoundStart = 2;
  int enemiesMeleePerRoundStart = 3;
  std::vector<Trap> traps;
  float trapTime = 10;
  // A round's first ranged and melee releases come this long after it begins;
  // the first trap this long after the chain starts.
  float firstLongWait = 0;
  float firstMeleeWait = 0;
  float firstTrapWait = 0;
  float releaseDistance = 0;  // enemies and traps appear this far from the player
  float minRoundWait = 0;     // a round's wait never starts below this
  bool SPAWN_LONG_RANGES = true;
  bool SPAWN_MELEES = true;

 private:
  gl::TimedTask newRoundLongCoro();
  gl::TimedTask newRoundMeleeCoro();
  gl::TimedTask spawnTrap();
  const MapEnemies& Current() const;
  CorridorEnemy& Release(const Entry& e, float dx);
  // One release's shrink of a wait, floored at a fraction of the round's start.
  void Shrink(float& wait, float old, float minU, float maxU);

  int map_ = 0;
  float timeBtwnEnemiesLong_ = 0;
  float timeBtwnEnemiesMelee_ = 0;
  float timeBtwnEnemiesLongOld_ = 0;
  float timeBtwnEnemiesMeleeOld_ = 0;
  int longNum_ = 0;
  int meleeNum_ = 0;
  int trapsNum_ = 0;
  int totalEnemies_ = 0;
  int round_ = 0;
  int enemiesLongPerRound_ = 0;
  int enemiesMeleePerRound_ = 0;
  int enemiesLongPerRoundOld_ = 0;
  int enemiesMeleePerRoundOld_ = 0;
};

}  // namespace game
