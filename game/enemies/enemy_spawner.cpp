#include "game/enemies/enemy_spawner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/enemies/distance_enemy.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/trap_manager.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// How rounds grow, the game's rules (their start values and spreads are the
// scene's tuning). A later round's waits are an 11th to a 19th shorter and its
// numbers a half or a third bigger, rounded down.
constexpr float kShorterFrom = 11, kShorterTo = 19;
constexpr int kBiggerFrom = 2, kBiggerTo = 4;  // the number grows by itself over [2, 4)
// A wait shrunk below a quarter or a fifth of its round's start goes back to
// between a sixth and a quarter of it.
constexpr int kFloorFrom = 4, kFloorTo = 6;
constexpr float kBackFrom = 4, kBackTo = 6;
// Traps come about every trapTime, give or take this part of it.
constexpr float kTrapTimeSpread = 5;  // trapTime / 5 either way
}  // namespace

void EnemySpawner::Entry::Describe(gl::RecordFields<Entry>& f) {
  f.Value("enemy", &Entry::enemy).Required();
  f.Value("y", &Entry::y);
  f.Value("z", &Entry::z);
}

void EnemySpawner::MapEnemies::Describe(gl::RecordFields<MapEnemies>& f) {
  f.Value("ranged", &MapEnemies::ranged);
  f.Value("melee", &MapEnemies::melee);
}

void EnemySpawner::Trap::Describe(gl::RecordFields<Trap>& f) {
  f.Value("trap", &Trap::trap).Required();
  f.Ref("point", &Trap::point).Required();
}

void EnemySpawner::Describe(gl::Fields<EnemySpawner>& f) {
  f.Ref("player", &EnemySpawner::player).Required();
  f.Ref("cam", &EnemySpawner::cam).Required();
  f.Value("maps", &EnemySpawner::maps).AtLeast(1).Required().OnePerEntryOf("maps");
  f.Value("timeBtwnEnemiesLongStart", &EnemySpawner::timeBtwnEnemiesLongStart);
  f.Value("timeBtwnEnemiesMeleeStart", &EnemySpawner::timeBtwnEnemiesMeleeStart);
  f.Value("minRandomnessTimeLong", &EnemySpawner::minRandomnessTimeLong);
  f.Value("maxRandomnessTimeLong", &EnemySpawner::maxRandomnessTimeLong);
  f.Value("minRandomnessTimeMelee", &EnemySpawner::minRandomnessTimeMelee);
  f.Value("maxRandomnessTimeMelee", &EnemySpawner::maxRandomnessTimeMelee);
  f.Value("enemiesLongPerRoundStart", &EnemySpawner::enemiesLongPerRoundStart);
  f.Value("enemiesMeleePerRoundStart", &EnemySpawner::enemiesMeleePerRoundStart);
  f.Value("traps", &EnemySpawner::traps);
  f.Value("trapTime", &EnemySpawner::trapTime);
  f.Value("firstLongWait", &EnemySpawner::firstLongWait).Required();
  f.Value("firstMeleeWait", &EnemySpawner::firstMeleeWait).Required();
  f.Value("firstTrapWait", &EnemySpawner::firstTrapWait).Required();
  f.Value("releaseDistance", &EnemySpawner::releaseDistance).Required();
  f.Value("minRoundWait", &EnemySpawner::minRoundWait).Required();
  f.Value("SPAWN_LONG_RANGES", &EnemySpawner::SPAWN_LONG_RANGES);
  f.Value("SPAWN_MELEES", &EnemySpawner::SPAWN_MELEES);
  f.State("map", &EnemySpawner::map_);
  f.State("timeBtwnEnemiesLong", &EnemySpawner::timeBtwnEnemiesLong_);
  f.State("timeBtwnEnemiesMelee", &EnemySpawner::timeBtwnEnemiesMelee_);
  f.State("timeBtwnEnemiesLongOld", &EnemySpawner::timeBtwnEnemiesLongOld_);
  f.State("timeBtwnEnemiesMeleeOld", &EnemySpawner::timeBtwnEnemiesMeleeOld_);
  f.State("longNum", &EnemySpawner::longNum_);
  f.State("meleeNum", &EnemySpawner::meleeNum_);
  f.State("trapsNum", &EnemySpawner::trapsNum_);
  f.State("totalEnemies", &EnemySpawner::totalEnemies_);
  f.State("round", &EnemySpawner::round_);
  f.State("enemiesLongPerRound", &EnemySpawner::enemiesLongPerRound_);
  f.State("enemiesMeleePerRound", &EnemySpawner::enemiesMeleePerRound_);
  f.State("enemiesLongPerRoundOld", &EnemySpawner::enemiesLongPerRoundOld_);
  f.State("enemiesMeleePerRoundOld", &EnemySpawner::enemiesMeleePerRoundOld_);
}

void EnemySpawner::OnActivated() {
  // At scene start and after every boss fight: a round and a trap chain.
  NewRound();
  StartTask(spawnTrap());
}

void EnemySpawner::OnStart() {
  // The map as the run was started on; a value out of range reads as the first map.
  map_ = Progress(scene().store(), {.maps = static_cast<int>(maps.size())}).Map();
  if (map_ < 0 || map_ >= static_cast<int>(maps.size())) map_ = 0;
}

void EnemySpawner::OnFrame() {
  if (enemiesMeleePerRound_ == 0 && enemiesLongPerRound_ == 0 && player->health() >= 1) NewRound();
}

void EnemySpawner::NewRound() {
  gl::Random& r = scene().random();
  if (round_ == 0) {
    // 1. The first round takes the scene's start values as they are.
    timeBtwnEnemiesLong_ = timeBtwnEnemiesLongStart;
    timeBtwnEnemiesMelee_ = timeBtwnEnemiesMeleeStart;
    enemiesLongPerRound_ = enemiesLongPerRoundStart;
    enemiesMeleePerRound_ = enemiesMeleePerRoundStart;
  } else {
    // 2. Later rounds grow from the Old values by the rules above.
    timeBtwnEnemiesLong_ = timeBtwnEnemiesLongOld_ - timeBtwnEnemiesLongOld_ / r.Range(kShorterFrom, kShorterTo);
    timeBtwnEnemiesMelee_ = timeBtwnEnemiesMeleeOld_ - timeBtwnEnemiesMeleeOld_ / r.Range(kShorterFrom, kShorterTo);
    enemiesLongPerRound_ = enemiesLongPerRoundOld_ + enemiesLongPerRoundOld_ / r.Range(kBiggerFrom, kBiggerTo);
    enemiesMeleePerRound_ = enemiesMeleePerRoundOld_ + enemiesMeleePerRoundOld_ / r.Range(kBiggerFrom, kBiggerTo);
    timeBtwnEnemiesLong_ = std::max(timeBtwnEnemiesLong_, minRoundWait);
    timeBtwnEnemiesMelee_ = std::max(timeBtwnEnemiesMelee_, minRoundWait);
    enemiesLongPerRound_ = std::max(enemiesLongPerRound_, enemiesLongPerRoundOld_);
    enemiesMeleePerRound_ = std::max(enemiesMeleePerRound_, enemiesMeleePerRoundOld_);
  }
  // 3. What the next round grows from.
  timeBtwnEnemiesLongOld_ = timeBtwnEnemiesLong_;
  timeBtwnEnemiesMeleeOld_ = timeBtwnEnemiesMelee_;
  enemiesLongPerRoundOld_ = enemiesLongPerRound_;
  enemiesMeleePerRoundOld_ = enemiesMeleePerRound_;
  ++round_;
  // 4. Its releases; rounds still counting go on beside it.
  if (SPAWN_LONG_RANGES) StartTask(newRoundLongCoro());
  if (SPAWN_MELEES) StartTask(newRoundMeleeCoro());
}

gl::TimedTask EnemySpawner::newRoundLongCoro() {
  // 1. A moment after the round begins; nothing for a dead player.
  co_await gl::Wait(firstLongWait);
  if (player->health() < 1) co_return;
  // 2. The round's number, one release after each wait; a release missed
  //    while the player is dead is not made up.
  const int n = enemiesLongPerRound_;
  for (int i = 0; i < n; ++i) {
    co_await gl::Wait(timeBtwnEnemiesLong_);
    if (player->health() < 1) continue;
    SpawnEnemyLong();
    --enemiesLongPerRound_;
  }
}

gl::TimedTask EnemySpawner::newRoundMeleeCoro() {
  co_await gl::Wait(firstMeleeWait);
  if (player->health() < 1) co_return;
  const int n = enemiesMeleePerRound_;
  for (int i = 0; i < n; ++i) {
    co_await gl::Wait(timeBtwnEnemiesMelee_);
    if (player->health() < 1) continue;
    SpawnEnemyMelee();
    --enemiesMeleePerRound_;
  }
}

const EnemySpawner::MapEnemies& EnemySpawner::Current() const { return maps[static_cast<std::size_t>(map_)]; }

CorridorEnemy& EnemySpawner::Release(const Entry& e, float dx) {
  const float x = player->object().Position().x + dx;
  return MakeEnemy(scene(), *e.enemy, {x, e.y, e.z}, *player, *cam);
}

TrapManager& EnemySpawner::LayTrap(const gl::ObjectTemplate& trap, gl::Vec3 at, float rotation) {
  auto* t = scene().Instantiate(trap, at, rotation)->Get<TrapManager>();
  if (!t) throw std::logic_error("template \"" + trap.name + "\" is no trap");
  t->Meet(*player, *cam);
  return *t;
}

void EnemySpawner::Shrink(float& wait, float old, float minU, float maxU) {
  gl::Random& r = scene().random();
  // The wait loses u tenths of itself; below a quarter or a fifth of the
  // round's start it goes back to between a sixth and a quarter of it.
  wait += (wait / -10) * r.Range(minU, maxU);
  const int k = r.Range(kFloorFrom, kFloorTo);
  if (wait < old / static_cast<float>(k)) wait = old / r.Range(kBackFrom, kBackTo);
}

void EnemySpawner::SpawnEnemyLong() {
  const auto& list = Current().ranged;
  if (list.empty()) return;
  // 1. A ranged enemy always comes from behind; later ones are drawn over earlier ones.
  const Entry& e = list[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(list.size())))];
  Release(e, -releaseDistance).art->order = longNum_;
  // 2. The next one comes sooner.
  Shrink(timeBtwnEnemiesLong_, timeBtwnEnemiesLongOld_, minRandomnessTimeLong, maxRandomnessTimeLong);
  ++longNum_;
  ++totalEnemies_;
}

void EnemySpawner::SpawnEnemyMelee() {
  const auto& list = Current().melee;
  if (list.empty()) return;
  // 1. From behind or from ahead, with equal chance.
  gl::Random& r = scene().random();
  const bool behind = r.Range(0, 2) == 1;
  const Entry& e = list[static_cast<std::size_t>(r.Range(0, static_cast<int>(list.size())))];
  CorridorEnemy& enemy = Release(e, behind ? -releaseDistance : releaseDistance);
  if (auto* m = dynamic_cast<MeleeEnemy*>(&enemy)) m->SetDirection(behind ? 1 : -1);
  enemy.art->order = totalEnemies_;
  // 2. The next one comes sooner.
  Shrink(timeBtwnEnemiesMelee_, timeBtwnEnemiesMeleeOld_, minRandomnessTimeMelee, maxRandomnessTimeMelee);
  ++meleeNum_;
  ++totalEnemies_;
}

// spawnTrap() starts the next trap's task as its last act: a new coroutine
// that waits before it runs, not a call into itself, which clang 14 takes it for.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
gl::TimedTask EnemySpawner::spawnTrap() {
  // 1. The first trap after a while, then about every trapTime, give or take a fifth.
  const double wait = trapsNum_ == 0 ? firstTrapWait : trapTime + scene().random().Range(trapTime / -kTrapTimeSpread, trapTime / kTrapTimeSpread);
  co_await gl::Wait(wait);
  // 2. A trap ahead of the player, at its point's height and turn. Not while the
  //    player is dead: it stands still, so traps laid then would pile up on one
  //    spot for as long as the death screen is left open, never passing the edge.
  if (!traps.empty() && player->health() >= 1) {
    const Trap& t = traps[static_cast<std::size_t>(scene().random().Range(0, static_cast<int>(traps.size())))];
    gl::Vec3 at = t.point->Position();
    at.x = player->object().Position().x + releaseDistance;
    LayTrap(*t.trap, at, t.point->Rotation());
    ++trapsNum_;
  }
  // 3. The chain goes on.
  StartTask(spawnTrap());
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

}  // namespace game
