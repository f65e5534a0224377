// The progress store's write latency beside a bare SQLite upsert with its
// automatic checkpoint, after a quiet moment, and the cost of a cached read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kWrites = 10000;

// A database file of that name with nothing in it, in a folder removed at exit.
fs::path Fresh(const std::string& name) {
  static testing_support::TempDir dir("bench");
  fs::path f = dir.path / name;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(f.string() + suffix);
  return f;
}

struct Latencies {
  std::vector<double> us;
  void Add(Clock::time_point t0) { us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count()); }
  double At(double q) {
    std::sort(us.begin(), us.end());
    return us[std::min(us.size() - 1, static_cast<std::size_t>(static_cast<double>(us.size()) * q))];
  }
};

// Each write as the game makes it: a key of the game, a changing value.
const char* Key(int i) {
  static const char* keys[] = {"COINS", "BEST_DISTANCE", "ITEM_OWNED_3", "MAP"};
  return keys[i % 4];
}

// The same write straight to SQLite: WAL, synchronous=NORMAL, automatic checkpoint on.
struct BareUpsert {
  BareUpsert() {
    sqlite3_open(Fresh("bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO progress(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
                       -1, &up, nullptr);
  }
  ~BareUpsert() {
    sqlite3_finalize(up);
    sqlite3_close(db);
  }
  void Set(const char* key, int value) {
    sqlite3_bind_text(up, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(up, 2, value);
    sqlite3_step(up);
    sqlite3_reset(up);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* up = nullptr;
};

// The store's writes and bare upserts taken in turns, so both see the same
// disk and the same neighbours: the ratio holds even on a noisy machine.
void SetIntBesideBareUpsert(benchmark::State& state) {
  // Arg: microseconds of quiet after each pair of writes (0: back to back).
  const auto pause = std::chrono::microseconds(state.range(0));
  const int writes = pause.count() ? kWrites / 5 : kWrites;
  for (auto _ : state) {
    gl::SqliteStoreOptions o;
    o.path = Fresh("store.db");
    o.report = [](const std::string&) {};
    gl::SqliteStore store(o);
    BareUpsert bare;
    Latencies mine, theirs;
    for (int i = 0; i < writes; ++i) {
      // Who goes first swaps, so neither always pays for waking up after a pause.
      auto ours = [&] {
        auto t0 = Clock::now();
        store.SetInt(Key(i), i);
        mine.Add(t0);
      };
      auto plain = [&] {
        auto t0 = Clock::now();
        bare.Set(Key(i), i);
        theirs.Add(t0);
      };
      if (i % 2) {
        ours();
        plain();
      } else {
        plain();
        ours();
      }
      if (pause.count()) std::this_thread::sleep_for(pause);
    }
    state.counters["p50_us"] = mine.At(0.5);
    state.counters["p99_us"] = mine.At(0.99);
    state.counters["max_us"] = mine.At(1);
    state.counters["bare_p50_us"] = theirs.At(0.5);
    state.counters["bare_p99_us"] = theirs.At(0.99);
    state.counters["bare_max_us"] = theirs.At(1);
    state.counters["p50_ratio"] = mine.At(0.5) / theirs.At(0.5);
    // How far the log grew: back to back, ours never gets a quiet moment to start over.
    state.counters["wal_kb"] = static_cast<double>(fs::file_size(o.path.string() + "-wal")) / 1024;
  }
}
BENCHMARK(SetIntBesideBareUpsert)->Arg(0)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes 0.7 s apart, longer than the store's quiet half second: each finds the
// log copied back into the file, the moment a frame used to wait on the disk.
void SetIntAfterQuiet(benchmark::State& state) {
  constexpr int kQuietWrites = 30;
  for (auto _ : state) {
    gl::SqliteStoreOptions o;
    o.path = Fresh("quiet.db");
    o.report = [](const std::string&) {};
    gl::SqliteStore store(o);
    store.SetInt("COINS", 0);
    Latencies mine;
    for (int i = 0; i < kQuietWrites; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      auto t0 = Clock::now();
      store.SetInt(Key(i), i);
      mine.Add(t0);
    }
    state.counters["writes"] = kQuietWrites;
    state.counters["p50_us"] = mine.At(0.5);
    state.counters["p99_us"] = mine.At(0.99);
    state.counters["max_us"] = mine.At(1);
    // Writes that met the checkpointer starting the log over, and its restarts.
    state.counters["lock_waits"] = store.lockWaits();
    state.counters["log_restarts"] = store.logRestarts();
  }
}
BENCHMARK(SetIntAfterQuiet)->Iterations(1)->Unit(benchmark::kMillisecond);

void GetInt(benchmark::State& state) {
  gl::SqliteStoreOptions o;
  o.path = Fresh("read.db");
  o.report = [](const std::string&) {};
  gl::SqliteStore store(o);
  for (int i = 0; i < 4; ++i) store.SetInt(Key(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(Key(i++)));
}
BENCHMARK(GetInt)->Unit(benchmark::kNanosecond);

}  // namespace
