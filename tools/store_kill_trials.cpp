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
//             checkpointer copies the log back or starts it over;
//   purchase - the shop's purchases (the item and the coins, one commit),
//             killed inside one: before, in or after its commit;
//   move    - moves between inventory slots (two slots, one commit), killed
//             inside one.
// A purchase or move found half done counts under half_done.
//   build/release/store_kill_trials [TRIALS] [FOLDER]
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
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
      progress.SetMap(v % 4);  // one of the shipped maps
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

// Inside a commit, for the kill to land on: a mark, then a pause before it commits.
constexpr int kPauseInsideUs = 1000;
constexpr int kPrice = 10, kStartCoins = 1000;

// Purchases of items 1 to 15, each for kPrice, the kill coming inside purchase `stopAt`.
testing_support::Writer Purchaser(int stopAt) {
  return [stopAt](gl::SqliteStore& store, const Ack& ack) {
    game::Progress progress(store);
    int n = 0;
    store.SetInsideBatchHook([&] {
      if (++n == stopAt) {
        ack(kMark);
        testing_support::SleepMicros(kPauseInsideUs);
      }
    });
    for (int item = 1; item <= game::kLastStorageSlot + 1; ++item)
      if (progress.Purchase(item, kStartCoins - kPrice * item) >= 0) ack(item);
  };
}

// The slots after each move of a seeded sequence: items 1 to 15 in storage, then `moves` swaps.
using Slots = std::array<int, game::kSlotCount>;
std::vector<std::pair<int, int>> Moves(std::uint32_t seed, int moves) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> slot(0, game::kSlotCount - 1);
  std::vector<std::pair<int, int>> out;
  while (static_cast<int>(out.size()) < moves) {
    const int a = slot(rng), b = slot(rng);
    if (a != b) out.emplace_back(a, b);
  }
  return out;
}
Slots StartingSlots() {
  Slots s{};
  for (int i = 0; i <= game::kLastStorageSlot; ++i) s[static_cast<std::size_t>(i)] = i + 1;
  return s;
}

testing_support::Writer Mover(std::uint32_t seed, int stopAt) {
  return [seed, stopAt](gl::SqliteStore& store, const Ack& ack) {
    game::Progress progress(store);
    std::vector<gl::KeyValue> start;
    const Slots slots = StartingSlots();
    for (int i = 0; i < game::kSlotCount; ++i) start.push_back({game::ItemOwnedKey(i), slots[static_cast<std::size_t>(i)]});
    if (!store.SetInts(start)) ::_exit(2);
    ack(0);
    int n = 0;
    store.SetInsideBatchHook([&] {
      if (++n == stopAt) {
        ack(kMark);
        testing_support::SleepMicros(kPauseInsideUs);
      }
    });
    const auto moves = Moves(seed, stopAt + 20);
    for (std::size_t i = 0; i < moves.size(); ++i)
      if (progress.SwapSlots(moves[i].first, moves[i].second)) ack(static_cast<std::int32_t>(i + 1));
  };
}

struct Tally {
  const char* kind;
  int trials = 0, lost = 0, damaged = 0, movedAside = 0, finishedFirst = 0, halfDone = 0;
};

// A purchase trial's file: items 1..owned in slots 0..owned-1 and the coins they cost, or half of a purchase.
void CheckPurchases(gl::SqliteStore& store, std::int32_t acknowledged, Tally& t) {
  game::Progress progress(store);
  int owned = 0;
  while (owned <= game::kLastStorageSlot && progress.ItemInSlot(owned) == owned + 1) ++owned;
  bool whole = true;
  for (int s = owned; s < game::kSlotCount; ++s) whole = whole && progress.ItemInSlot(s) == game::kNoItem;
  const int coins = store.GetInt(game::keys::kCoins);
  whole = whole && (owned == 0 ? coins == 0 : coins == kStartCoins - kPrice * owned);
  if (!whole) ++t.halfDone;
  if (owned < acknowledged) ++t.lost;
}

// A move trial's file: the slots after the acknowledged moves, or after the one more that was under way.
void CheckMoves(gl::SqliteStore& store, std::uint32_t seed, std::int32_t acknowledged, Tally& t) {
  game::Progress progress(store);
  Slots stored{};
  for (int i = 0; i < game::kSlotCount; ++i) stored[static_cast<std::size_t>(i)] = progress.ItemInSlot(i);
  if (acknowledged <= 0 && stored == Slots{}) return;  // killed before the items were placed
  Slots expect = StartingSlots();
  const auto moves = Moves(seed, acknowledged + 1);
  for (int i = 0; i < acknowledged; ++i) std::swap(expect[static_cast<std::size_t>(moves[static_cast<std::size_t>(i)].first)], expect[static_cast<std::size_t>(moves[static_cast<std::size_t>(i)].second)]);
  if (stored == expect) return;
  Slots next = expect;
  const auto [a, b] = moves[static_cast<std::size_t>(acknowledged)];
  std::swap(next[static_cast<std::size_t>(a)], next[static_cast<std::size_t>(b)]);
  if (stored == next) return;
  // Not the state of a whole move: an item doubled or lost is half a move; an older state is a lost one.
  Slots sorted = stored;
  std::sort(sorted.begin(), sorted.end());
  Slots whole = StartingSlots();
  std::sort(whole.begin(), whole.end());
  if (sorted != whole) ++t.halfDone;
  else ++t.lost;
}

void RemoveSave(const fs::path& file) {
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(fs::path(file.string() + side));
}

int Usage(FILE* to, int rc) {
  std::fprintf(to,
               "usage: store_kill_trials [TRIALS] [FOLDER]\n"
               "  kills a writer of the progress store TRIALS times (default 1000, at most 10000000) in each\n"
               "  of six kinds: writes, scene, close, quiet, purchase, move; prints lost writes, damaged\n"
               "  files, files moved aside and purchases or moves found half done, and exits 1 if any.\n"
               "  FOLDER (default the system's temporary folder) gets a folder of its own for the trials,\n"
               "  removed at the end; nothing else in it is touched.\n");
  return rc;
}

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
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout, 0);
  if (argc > 3) return Usage(stderr, 2);
  int trials = 1000;
  if (argc > 1) {
    const char* t = argv[1];
    const bool digits = *t && std::strspn(t, "0123456789") == std::strlen(t) && std::strlen(t) <= 8;
    const long n = digits ? std::strtol(t, nullptr, 10) : 0;
    if (!digits || n < 1 || n > 10000000) {
      std::fprintf(stderr, "store_kill_trials: TRIALS needs a whole number from 1 to 10000000, got \"%s\"\n", t);
      return Usage(stderr, 2);
    }
    trials = static_cast<int>(n);
  }
  // A folder of the tool's own, inside the one given: only that is removed at the end.
  const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  std::error_code ec;
  if (!fs::is_directory(base, ec)) {
    std::fprintf(stderr, "store_kill_trials: %s is not a folder\n", base.c_str());
    return 2;
  }
  std::string made = (base / "gravelock-kill-XXXXXX").string();
  if (!::mkdtemp(made.data())) {
    std::fprintf(stderr, "store_kill_trials: cannot make a folder in %s: %s\n", base.c_str(), std::strerror(errno));
    return 1;
  }
  const fs::path dir = made;
  std::mt19937 rng(20261223);
  const int closeUs = CloseMicros(dir);

  Tally tallies[] = {{"writes"}, {"scene"}, {"close"}, {"quiet"}, {"purchase"}, {"move"}};
  for (auto& t : tallies) {
    const fs::path file = dir / (std::string(t.kind) + ".db");
    const std::string kind = t.kind;
    for (int n = 0; n < trials; ++n) {
      testing_support::KillOutcome out;
      std::uint32_t seed = 0;
      if (kind == "purchase" || kind == "move") {
        RemoveSave(file);
        KillPlan plan;
        plan.afterMark = true;
        plan.maxDelayUs = 2 * kPauseInsideUs;  // before, in and after the commit
        const int stopAt = std::uniform_int_distribution<int>(1, game::kLastStorageSlot + 1)(rng);
        seed = static_cast<std::uint32_t>(rng());
        out = testing_support::KillWriter(file, rng, kind == "move" ? Mover(seed, stopAt) : Purchaser(stopAt), plan);
      } else if (kind == "writes") {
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
      if (kind == "purchase") CheckPurchases(store, out.acknowledged, t);
      else if (kind == "move") CheckMoves(store, seed, out.acknowledged, t);
      else if (store.GetInt("COINS") < out.acknowledged) ++t.lost;
      if (!store.movedAside().empty()) ++t.movedAside;
    }
  }
  int bad = 0;
  std::printf("%-8s %7s %11s %19s %12s %10s %18s\n", "kind", "trials", "lost_writes", "integrity_failures", "moved_aside",
              "half_done", "ended_before_kill");
  for (const auto& t : tallies) {
    std::printf("%-8s %7d %11d %19d %12d %10d %18d", t.kind, t.trials, t.lost, t.damaged, t.movedAside, t.halfDone,
                t.finishedFirst);
    if (std::string(t.kind) == "close") std::printf("   (kills spread over %d us after Close() began)", closeUs);
    std::printf("\n");
    bad += t.lost + t.damaged + t.movedAside + t.halfDone;
  }
  fs::remove_all(dir);
  return bad ? 1 : 0;
}
