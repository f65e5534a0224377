// Kills a writer of the progress store a thousand times (or as many as asked)
// at random moments, in four kinds of trial, and counts for each kind the
// acknowledged writes lost, the files SQLite finds damaged and the files the
// next launch moved aside:
//   writes  - a child writing as fast as it can, killed after 1 to 400 writes;
//   scene   - the real engine switching between the menu and the run scene,
//             writing "MAP", "COINS" and "SHOULD_OPEN_SHOP" as the game does at
//             a switch, killed anywhere in it (often inside a scene load);
//   close   - a child that wrote a long log and is killed while Close() copies
//             it into the file;
//   quiet   - a child saving with pauses longer than the store's quiet moment
//             (shortened to 20 ms), killed anywhere in them: often while the
//             checkpointer copies the log back or starts it over.
//   build/release/store_kill_trials [TRIALS] [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/registry.h"
#include "game/state/progress.h"
#include "platform/engine/engine.h"
#include "support/kill_trial.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Ack;
using testing_support::KillPlan;
using testing_support::kMark;

// The game's own engine and scenes, on the child's store.
testing_support::Writer SceneSwitcher(const fs::path& assets) {
  return [assets](gl::SqliteStore& store, const Ack& ack) {
    gl::TypeRegistry registry;
    game::RegisterBehaviours(registry);
    gl::Services services;  // the engine stands in a log, adverts and links
    services.store = &store;
    gl::EngineOptions options;
    options.assets = assets;
    options.buildScenes = game::BuildScenes();
    options.seed = 5;
    gl::Engine engine(registry, services, options);
    if (!engine.LoadScene(0).empty()) ::_exit(2);
    game::Progress progress(store);
    for (std::int32_t v = store.GetInt("COINS") + 1;; ++v) {
      // Play pressed: the map of the run, then the run scene.
      progress.SetMap(v % game::kMapCount);
      store.SetInt("COINS", v);
      ack(v);
      if (!engine.LoadScene(1).empty()) ::_exit(2);
      for (int i = 0; i < 3; ++i) engine.Step();
      // Back to the menu, which is to open on the shop.
      progress.SetShouldOpenShop(true);
      if (!engine.LoadScene(0).empty()) ::_exit(2);
      for (int i = 0; i < 3; ++i) engine.Step();
    }
  };
}

// A long log, then Close(), around which the kill comes.
testing_support::Writer Closer(int writes) {
  return [writes](gl::SqliteStore& store, const Ack& ack) {
    std::int32_t v = store.GetInt("COINS");
    for (int i = 0; i < writes; ++i) {
      store.SetInt("COINS", ++v);
      store.SetInt(game::ItemOwnedKey(i % game::kSlotCount), v % 22);
      ack(v);
    }
    ack(kMark);
    store.Close();
  };
}

// One save, then a pause around the quiet moment, over and over.
testing_support::Writer PausingWriter(std::uint32_t seed) {
  return [seed](gl::SqliteStore& store, const Ack& ack) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(10000, 45000);
    for (std::int32_t v = store.GetInt("COINS") + 1;; ++v) {
      store.SetInt("COINS", v);
      store.SetInt("BEST_DISTANCE", v / 2);
      ack(v);
      testing_support::SleepMicros(pause(rng));
    }
  };
}

struct Tally {
  const char* kind;
  int trials = 0, lost = 0, damaged = 0, movedAside = 0, finishedFirst = 0;
};

// How long one Close of such a log takes here, so the kills spread over it.
int CloseMicros(const fs::path& dir) {
  std::vector<double> us;
  for (int i = 0; i < 5; ++i) {
    const fs::path file = dir / ("timing-" + std::to_string(i) + ".db");
    gl::SqliteStoreOptions o;
    o.path = file;
    o.report = [](const std::string&) {};
    o.checkpointPages = 1 << 20;
    gl::SqliteStore store(o);
    for (int v = 1; v <= 400; ++v) store.SetInt("COINS", v), store.SetInt(game::ItemOwnedKey(v % 20), v);
    auto t0 = std::chrono::steady_clock::now();
    store.Close();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  return static_cast<int>(us[us.size() / 2]) + 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 1000;
  fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("gravelock-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 rng(20261223);
  const int closeUs = CloseMicros(dir);

  Tally tallies[] = {{"writes"}, {"scene"}, {"close"}, {"quiet"}};
  for (auto& t : tallies) {
    const fs::path file = dir / (std::string(t.kind) + ".db");
    const std::string kind = t.kind;
    for (int n = 0; n < trials; ++n) {
      testing_support::KillOutcome out;
      if (kind == "writes") {
        out = testing_support::KillWriter(file, rng, testing_support::CountingWriter(), KillPlan{});
      } else if (kind == "scene") {
        KillPlan plan;
        plan.maxAcks = 4;
        plan.maxDelayUs = 3000;  // past the ack, into the scene load
        out = testing_support::KillWriter(file, rng, SceneSwitcher(GRAVELOCK_ASSETS), plan);
      } else if (kind == "quiet") {
        KillPlan plan;
        plan.maxAcks = 3;
        plan.maxDelayUs = 45000;
        plan.quietMilliseconds = 20;
        out = testing_support::KillWriter(file, rng, PausingWriter(static_cast<std::uint32_t>(rng())), plan);
      } else {
        KillPlan plan;
        plan.afterMark = true;
        plan.maxDelayUs = closeUs;
        plan.checkpointPages = 1 << 20;  // the whole log is left for Close
        out = testing_support::KillWriter(file, rng, Closer(std::uniform_int_distribution<int>(50, 400)(rng)), plan);
      }
      ++t.trials;
      if (out.finishedFirst) ++t.finishedFirst;
      if (testing_support::IntegrityCheck(file) != "ok") ++t.damaged;
      gl::SqliteStoreOptions o;
      o.path = file;
      o.report = [](const std::string&) {};
      gl::SqliteStore store(o);
      if (store.GetInt("COINS") < out.acknowledged) ++t.lost;
      if (!store.movedAside().empty()) ++t.movedAside;
    }
  }
  int bad = 0;
  std::printf("%-7s %7s %11s %19s %12s %18s\n", "kind", "trials", "lost_writes", "integrity_failures", "moved_aside",
              "ended_before_kill");
  for (const auto& t : tallies) {
    std::printf("%-7s %7d %11d %19d %12d %18d", t.kind, t.trials, t.lost, t.damaged, t.movedAside, t.finishedFirst);
    if (std::string(t.kind) == "close") std::printf("   (kills spread over %d us after Close() began)", closeUs);
    std::printf("\n");
    bad += t.lost + t.damaged + t.movedAside;
  }
  fs::remove_all(dir);
  return bad ? 1 : 0;
}
