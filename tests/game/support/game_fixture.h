// The game's own scenes, menu and run, on a memory store: for tests of what the
// shipped scene data does when the player runs, dies, pauses and restarts.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/bosses/boss_manager.h"
#include "game/enemies/corridor_enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/loot_projectile.h"
#include "game/enemies/trap_manager.h"
#include "game/player/player_manager.h"
#include "game/registry.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "game/world/big_monster_manager.h"
#include "support/run_fixture.h"

namespace testing_support {

// How many entries a shipped table lists: ShippedCount("maps") reads the list
// "maps" of tables/maps.json. Tests count from the data, as the game does.
inline int ShippedCount(const std::string& table) {
  std::ifstream in(std::string(GRAVELOCK_ASSETS) + "/tables/" + table + ".json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  return static_cast<int>(doc.at(table).size());
}

struct GameFixture {
  // The advert service starts and loads at once; shows are never answered unless scripted.
  explicit GameFixture(std::uint64_t seed = 7) : t(seed, &GameRegistry(), game::BuildScenes()) {
    t.ads.Rule(gl::ScriptedAds::Request::Initialize, gl::ScriptedAds::Outcome::Complete);
    t.ads.Rule(gl::ScriptedAds::Request::Load, gl::ScriptedAds::Outcome::Loaded);
  }

  // A run on a chosen map and character, after its first step (the set-up).
  // The save has had its first run's lesson: runs here play as every later run
  // does. StartFirstRun keeps the lesson.
  void StartRun(int map = game::kMansion, int character = game::kDetective) {
    game::Progress(t.store).SetFirstRunSeen();
    StartFirstRun(map, character);
  }
  void StartFirstRun(int map = game::kMansion, int character = game::kDetective) {
    game::Progress progress(t.store);
    progress.SetMap(map);
    progress.Unlock(character);
    progress.SelectCharacter(character);
    std::string error = t.engine.LoadScene(1);
    if (!error.empty()) throw std::runtime_error(error);
    t.Steps(1);
  }
  // The player stops for good, as a hold that never lets go does.
  void StandStill() {
    player().StopPlayer();
    Steps(1);
  }
  // The next advert is loaded and watched to the end: its continue is granted.
  void AdvertWillComplete() {
    gl::AdAnswer done;
    done.kind = gl::AdAnswer::Kind::ShowCompleted;
    done.adUnitId = "Rewarded_Android";
    done.completion = gl::AdAnswer::Completion::Completed;
    t.ads.Script(gl::ScriptedAds::Request::Show, {done});
  }
  void Steps(int n, gl::InputFrame input = {}) { t.Steps(n, std::move(input)); }
  void Seconds(double s) { t.Steps(static_cast<int>(s * 60 + 0.5)); }
  void Key(gl::Key k) {
    gl::InputFrame f;
    f.keysDown.push_back(k);
    t.engine.Step(f);
  }
  // A tap at a screen point: down in one step, up in the next.
  void Tap(gl::Vec2 at) {
    gl::InputFrame down, up;
    down.touches.push_back({0, at, gl::TouchPhase::Began});
    up.touches.push_back({0, at, gl::TouchPhase::Ended});
    t.engine.Step(down);
    t.engine.Step(up);
  }

  // A template made at `at` as the game makes it: an enemy or a trap is
  // handed the player and the camera, as the spawner hands them.
  gl::Object& Make(const gl::ObjectTemplate& tmpl, gl::Vec3 at) {
    gl::Object& made = *s().Instantiate(tmpl, at, 0);
    gl::Camera& cam = *spawner().cam;
    if (auto* enemy = made.Get<game::CorridorEnemy>()) enemy->Meet(player(), cam);
    if (auto* trap = made.Get<game::TrapManager>()) trap->Meet(player(), cam);
    if (auto* loot = made.Get<game::LootProjectile>()) loot->Meet(player(), cam);
    return made;
  }
  gl::Object& Make(const std::string& tmpl, gl::Vec3 at) { return Make(*t.engine.assets().Template(tmpl), at); }

  gl::Scene& s() { return t.scene(); }
  game::EnemySpawner& spawner() { return *find("EnemySpawner").Get<game::EnemySpawner>(); }
  game::Progress progress() { return game::Progress(t.store); }
  game::PlayerManager& player() { return *s().FindWithTag("Player")->Get<game::PlayerManager>(); }
  game::BigMonsterManager& monster() { return *s().FindWithTag("BigMonster")->Get<game::BigMonsterManager>(); }
  game::UIManager& ui() { return *s().FindWithTag("UIManager")->Get<game::UIManager>(); }
  game::BossManager& director() { return *find("BossManager").Get<game::BossManager>(); }
  // From now on every fight of the run brings this kind of boss ("Hunter", "Nya", "Spider").
  void OnlyBoss(const std::string& name) {
    auto& list = director().bosses;
    std::erase_if(list, [&](const game::BossManager::Boss& b) { return b.boss->nodes[0].name != name; });
  }
  // Puts the player at a distance in metres (3 units a metre; half a unit past
  // it, so the metre counts); the next step sees it.
  void PlayerAt(double metres) {
    gl::Vec3 p = player().object().Position();
    player().object().SetPosition({static_cast<float>(metres * 3 + 0.5 - s().origin().x), p.y, p.z});
  }
  gl::Object& find(const std::string& path) { return FindPath(s(), path); }
  std::string text(const std::string& path) { return find(path).Get<gl::UiLabel>()->text; }
  bool shown(const std::string& path) { return find(path).activeInHierarchy(); }

  TestEngine t;
};

// The advert service's real-time clock, made the test's own: Wait steps the
// game with the clock moving as fast as the steps.
struct AdvertClock {
  explicit AdvertClock(GameFixture& game) : g(game) { g.t.ads.now = [this] { return now; }; }
  void Wait(int steps) {
    for (int i = 0; i < steps; ++i) {
      now += 1.0 / 60;
      g.Steps(1);
    }
  }
  GameFixture& g;
  double now = 100;
};

// A run on the desktop's advert network, on the test's clock: the player
// caught after a second, and the death menu's advert offer up.
struct DesktopAdvertOffer {
  explicit DesktopAdvertOffer(std::uint64_t seed = 9) : g(seed) {
    g.t.ads.UseDesktopRules();
    g.StartRun(game::kLaboratory);
    g.find("EnemySpawner").SetActive(false);
    Wait(60);
    g.player().TakeHit({game::HitKind::Monster, "test"});
    Wait(60 * 3);
  }
  void Wait(int steps) { clock.Wait(steps); }
  GameFixture g;
  AdvertClock clock{g};
};

}  // namespace testing_support
