// The run history on the save's own file: rows kept across launches, the last
// thousand only, a killed writer losing no run it was told about, and a
// damaged history moved aside while the progress beside it stays whole.
#include "platform/store/run_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/store/sqlite_store.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Save {
  explicit Save(const fs::path& p, bool defaultPath = false) {
    gl::SqliteStoreOptions o;
    o.path = p;
    o.defaultPath = defaultPath;
    o.report = [this](const std::string& m) { messages.push_back(m); };
    store = std::make_unique<gl::SqliteStore>(o);
    history = std::make_unique<gl::SqliteHistory>(*store, [this](const std::string& m) { messages.push_back(m); });
  }
  ~Save() {
    history->Close();
    store->Close();
  }
  std::vector<std::string> messages;
  std::unique_ptr<gl::SqliteStore> store;
  std::unique_ptr<gl::SqliteHistory> history;
};

gl::RunRecord ARun(int distance) {
  gl::RunRecord r;
  r.map = 2;
  r.character = 1;
  r.seed = 0xFFFFFFFFFFFFFFF1ull;  // the top bit too
  r.steps = 12345;
  r.distance = distance;
  r.coins = 310;
  r.kills = 14;
  r.shots = 40;
  r.bossesBeaten = {1, 0, 2};
  r.cause = "webbed";
  r.items = {3, 0, 0, 21, 7};
  return r;
}

void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<std::string> Tables(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::vector<std::string> out;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(RunHistory, ARunIsKeptWholeAcrossLaunchesAndTheSaveStaysTheGamesOwn) {
  testing_support::TempDir dir("history");
  const fs::path file = dir.path / "gravelock" / "progress.db";
  gl::RunRecord run = ARun(512);
  {
    Save s(file, true);
    s.store->SetInt("COINS", 99);
    ASSERT_TRUE(s.history->onFile());
    ASSERT_TRUE(s.history->Keep(run));
    EXPECT_NE(run.id, 0);
    EXPECT_GT(run.endedAt, 1700000000);  // stamped when kept
    // The same run continued after an advert: its row, with the later figures.
    run.distance = 700;
    run.continued = true;
    ASSERT_TRUE(s.history->Keep(run));
    EXPECT_EQ(s.history->Status(), "ok");
  }
  // At the default path a save holding anything the game did not make is moved
  // aside: the history must not make the game take its own save for another's.
  Save again(file, true);
  EXPECT_TRUE(again.messages.empty()) << again.messages.front();
  EXPECT_TRUE(again.store->movedAside().empty());
  EXPECT_EQ(again.store->GetInt("COINS"), 99);
  const auto runs = again.history->Last(10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], run);
}

TEST(RunHistory, OnlyTheLastThousandRunsStay) {
  testing_support::TempDir dir("history");
  Save s(dir.path / "p.db");
  for (int i = 1; i <= 1003; ++i) {
    gl::RunRecord r = ARun(i);
    ASSERT_TRUE(s.history->Keep(r));
  }
  const auto runs = s.history->Last(5000);
  ASSERT_EQ(runs.size(), gl::RunHistory::kKept);
  EXPECT_EQ(runs.front().distance, 4);
  EXPECT_EQ(runs.back().distance, 1003);
  const auto last = s.history->Last(3);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0].distance, 1001);  // oldest first
  // The memory history keeps the same rule.
  gl::MemoryHistory m;
  for (int i = 1; i <= 1003; ++i) {
    gl::RunRecord r = ARun(i);
    m.Keep(r);
  }
  EXPECT_EQ(m.Last(5000).size(), gl::RunHistory::kKept);
  EXPECT_EQ(m.Last(5000).front().distance, 4);
}

// Damage of the history's own: another shape, and rows only an outside change makes.
TEST(RunHistory, ADamagedHistoryIsMovedAsideAndTheProgressIsUntouched) {
  testing_support::TempDir dir("history");
  const fs::path file = dir.path / "gravelock" / "progress.db";
  {
    Save s(file, true);
    s.store->SetInt("COINS", 4242);
    s.store->SetInt("BEST_DISTANCE", 801);
    gl::RunRecord r = ARun(801);
    ASSERT_TRUE(s.history->Keep(r));
  }
  Sql(file, "DROP TABLE run_history; CREATE TABLE run_history(id INTEGER PRIMARY KEY, distance REAL);"
            "INSERT INTO run_history VALUES(1, 3.5)");
  {
    Save s(file, true);
    EXPECT_EQ(s.store->GetInt("COINS"), 4242);
    EXPECT_EQ(s.store->GetInt("BEST_DISTANCE"), 801);
    EXPECT_TRUE(s.store->movedAside().empty());
    ASSERT_FALSE(s.history->movedAside().empty());
    EXPECT_TRUE(s.history->Last(10).empty());
    gl::RunRecord r = ARun(20);
    EXPECT_TRUE(s.history->Keep(r));
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find(s.history->movedAside()), std::string::npos) << s.messages[0];
  }
  // The old table is kept as it was; the next launch moves nothing more.
  const auto tables = Tables(file);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0], "progress");
  EXPECT_EQ(tables[1], "run_history");
  EXPECT_TRUE(tables[2].starts_with("run_history_damaged_")) << tables[2];
  // A row of the right shape with a value we never write is skipped, not misread.
  Sql(file, "INSERT INTO run_history(ended_at, map, character, seed, steps, distance, coins, kills, shots, bosses, "
            "cause, continued, items) VALUES(1, 0, 0, 0, 0, 'far', 0, 0, 0, '', 'caught', 0, '')");
  Save s(file, true);
  EXPECT_TRUE(s.messages.empty());
  EXPECT_EQ(s.store->GetInt("COINS"), 4242);
  const auto runs = s.history->Last(10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].distance, 20);
}

// Pages of the history that fail SQLite's check: the save's own check would
// call the whole file damaged; the progress is sound, so only the history goes.
TEST(RunHistory, AHistoryWithBrokenPagesIsMovedAsideAndTheProgressIsKept) {
  testing_support::TempDir dir("history");
  const fs::path file = dir.path / "gravelock" / "progress.db";
  {
    Save s(file, true);
    s.store->SetInt("COINS", 777);
    for (int i = 1; i <= 300; ++i) {  // enough rows for the table to have pages of its own
      gl::RunRecord r = ARun(i);
      ASSERT_TRUE(s.history->Keep(r));
    }
  }
  ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")) && fs::file_size(fs::path(file.string() + "-wal")) > 0);
  // Scribble over the history's root page (an interior page: its child pointers go wrong).
  int root = 0, pageSize = 0;
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'run_history'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  ASSERT_GT(root, 1);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(root - 1) * pageSize + 8);
    const std::string junk(64, '\x7f');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  ASSERT_NE(testing_support::IntegrityCheck(file), "ok");
  Save s(file, true);
  EXPECT_TRUE(s.store->movedAside().empty()) << s.messages.front();
  EXPECT_EQ(s.store->GetInt("COINS"), 777);
  EXPECT_FALSE(s.history->movedAside().empty());
  ASSERT_TRUE(s.history->onFile());
  gl::RunRecord r = ARun(5);
  EXPECT_TRUE(s.history->Keep(r));
  EXPECT_EQ(s.history->Last(10).size(), 1u);
}

TEST(RunHistory, AHistoryTableInAnotherProgramsDatabaseIsNotTakenForOurs) {
  testing_support::TempDir dir("history");
  const fs::path file = dir.path / "theirs.db";
  // Their own "progress" of our exact shape, and a "run_history", but not our mark.
  Sql(file, "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE run_history(x); INSERT INTO progress VALUES('COINS', 5)");
  Save s(file);
  EXPECT_EQ(s.store->mode(), gl::SqliteStore::Mode::kMemory);
  EXPECT_FALSE(s.history->onFile());
  gl::RunRecord r = ARun(3);
  EXPECT_TRUE(s.history->Keep(r));  // kept for the session only
  EXPECT_EQ(s.history->Status(), "memory");
  EXPECT_EQ(Tables(file), (std::vector<std::string>{"progress", "run_history"}));
}

// The same kill as the progress store's trials: a run whose Keep returned is
// in the file after a SIGKILL at any moment, and so is every coin.
TEST(RunHistory, AKilledWriterLosesNoAcknowledgedRun) {
  testing_support::TempDir dir("history");
  const fs::path file = dir.path / "p.db";
  std::mt19937 rng(2026);
  for (int trial = 0; trial < 6; ++trial) {
    const auto out = testing_support::KillWriter(
        file, rng,
        [](gl::SqliteStore& store, const testing_support::Ack& ack) {
          gl::SqliteHistory history(store);
          const auto last = history.Last(1);
          for (std::int32_t v = last.empty() ? 1 : last[0].distance + 1;; ++v) {
            store.SetInt("COINS", v);
            gl::RunRecord r = ARun(v);
            if (!history.Keep(r)) ::_exit(3);
            ack(v);
          }
        },
        testing_support::KillPlan{.maxAcks = 300});
    ASSERT_FALSE(out.finishedFirst);
    ASSERT_EQ(testing_support::IntegrityCheck(file), "ok");
    Save s(file);
    ASSERT_EQ(s.store->mode(), gl::SqliteStore::Mode::kFile) << trial;
    EXPECT_GE(s.store->GetInt("COINS"), out.acknowledged);
    const auto runs = s.history->Last(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0].distance, out.acknowledged) << "trial " << trial;
    // No run between is missing (each kept run's distance is its number).
    const auto all = s.history->Last(gl::RunHistory::kKept);
    for (std::size_t i = 1; i < all.size(); ++i) ASSERT_EQ(all[i].distance, all[i - 1].distance + 1);
  }
}

}  // namespace
