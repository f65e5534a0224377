// The progress store on a real file: round trips, killed writers, damaged files
// and failing disks. Losing a coin to any of these is the worst fault the game can have.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "platform/store/run_history.h"
#include "platform/store/sqlite_store.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives the shared temporary folder a default constructor with a fixed label, so a test can write
// TempDir dir and have a folder of its own.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("store") {}
};

// A store opened at a path, together with what it reported. The report callback holds this, so an
// Opened must not be moved. Since messages is declared before store, it is destroyed after it, and
// a report made while the store closes still has a live vector to go to. Tests call store.reset()
// to close early and then read the messages.
struct Opened {
  explicit Opened(const fs::path& p, const char* vfs = nullptr, bool defaultPath = false) {
    gl::SqliteStoreOptions o;
    o.path = p;
    o.defaultPath = defaultPath;
    o.report = [this](const std::string& m) { messages.push_back(m); };
    o.vfs = vfs;
    store = std::make_unique<gl::SqliteStore>(o);
  }
  std::vector<std::string> messages;
  std::unique_ptr<gl::SqliteStore> store;
};

using testing_support::IntegrityCheck;
using testing_support::KillTrial;

// The first block closes the store before the second opens it, so the values checked below come
// from the file. COINS is written twice to show that the later value replaces the earlier one, and
// that a negative value survives the round trip.
TEST(SqliteStore, KeepsValuesAcrossReopeningAndReadsMissingKeysAsZero) {
  TempDir dir;
  fs::path file = dir.path / "deep" / "er" / "progress.db";
  {
    Opened s(file, nullptr, true);  // the game's own folder is made
    EXPECT_EQ(s.store->GetInt("COINS"), 0);
    s.store->SetInt("COINS", 125);
    s.store->SetInt("ITEM_OWNED_15", 9);
    s.store->SetInt("COINS", -7);
    EXPECT_EQ(s.store->GetInt("COINS"), -7);
    EXPECT_TRUE(s.messages.empty());
  }
  Opened again(file, nullptr, true);
  EXPECT_EQ(again.store->GetInt("COINS"), -7);
  EXPECT_EQ(again.store->GetInt("ITEM_OWNED_15"), 9);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions: read and write for
  // the owner, nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SqliteStore, AKilledWriterLosesNoAcknowledgedWrite) {
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  std::mt19937 rng(1234);
  // The trials share one file, so each writer starts from what the previous kill left behind. The
  // fixed seed gives the same sequence of random numbers on each run.
  for (int trial = 0; trial < 6; ++trial) {
    int acknowledged = KillTrial(file, rng);
    ASSERT_GT(acknowledged, 0);
    // The check runs before the store opens the file again, so it judges what the kill left and
    // not what an opening may have put right.
    EXPECT_EQ(IntegrityCheck(file), "ok");
    Opened s(file);
    // At least, not equal: a write may reach the file just before the kill, with its
    // acknowledgement never sent.
    EXPECT_GE(s.store->GetInt("COINS"), acknowledged) << "trial " << trial;
    EXPECT_TRUE(s.store->movedAside().empty());
  }
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next reader finds the bytes in the file.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A store of ours, closed cleanly, with a few hundred keys.
void MakeStore(const fs::path& p, int keys = 300) {
  Opened s(p);
  // Values start at 1, since a stored 0 would look the same as a missing key. ITEM_OWNED_7 holds
  // 8, which is how a later check can tell an old save from a fresh one.
  for (int i = 0; i < keys; ++i) s.store->SetInt("ITEM_OWNED_" + std::to_string(i), i + 1);
}

// Goes straight to SQLite instead of through the store, so a test can build table shapes and marks
// that the store would not make itself.
void MakeTable(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Everything in a folder, with its bytes, to tell that nothing was moved or changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // The link test has to come first, because is_directory and is_regular_file follow links and
    // would describe the target instead. A fifo or device falls through to "special" and is never
    // opened, as reading a fifo with no writer would block.
    std::string what = e.is_symlink() ? "link to " + fs::read_symlink(e.path()).string()
                       : e.is_directory()     ? "folder"
                       : e.is_regular_file()  ? ""
                                              : "special";
    if (what.empty()) {
      std::ifstream in(e.path(), std::ios::binary);
      what.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Names are relative to the folder, so files keep their subfolder in the key and two snapshots
    // of one folder can be compared directly as maps.
    out[e.path().lexically_relative(dir).string()] = what;
  }
  return out;
}

// What can lie at a save's path that is not a sound save of ours.
struct Unsound {
  std::string what;
  // Gets the folder as well as the save's path, because the link cases put the real thing beside
  // the save and place a link to it at the path.
  std::function<void(const fs::path& dir, const fs::path& save)> make;
  std::string says;  // what the message must name
  bool ours;         // a save of ours, damaged (else something else altogether)
};

// Builds the cases shared by the default path test and the named path test, which expect opposite
// treatment of the same files. An empty file is left out here, since a named one is accepted as a
// new save.
std::vector<Unsound> UnsoundFiles() {
  // The returned function keeps the pointer and not a copy of the text, so sql must be a string
  // literal or something else that outlives the list.
  auto table = [](const char* sql) { return [sql](const fs::path&, const fs::path& p) { MakeTable(p, sql); }; };
  // Makes a sound store and then removes bytes from its end. The count is captured by value
  // because the function runs after cut itself is gone.
  auto cut = [](int bytes) {
    return [bytes](const fs::path&, const fs::path& p) {
      MakeStore(p);
      fs::resize_file(p, fs::file_size(p) - static_cast<std::uintmax_t>(bytes));
    };
  };
  std::vector<Unsound> cases = {
      {"truncated database",
       [](const fs::path&, const fs::path& p) {
         MakeStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       "cut short", true},
      {"cut short by a whole page", cut(4096), "cut short", true},
      {"our mark on another shape of table",
       table("PRAGMA application_id = 1198683724; CREATE TABLE progress(key TEXT, value TEXT)"), "value is TEXT", true},
      // Another program's databases whose only table happens to be called "progress".
      {"a progress table of text values", table("CREATE TABLE progress(key TEXT, value TEXT)"), "value is TEXT", false},
      {"a CHECK on the value",
       table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK (value < 100)) WITHOUT ROWID"), "CHECK",
       false},
      {"an extra NOT NULL column",
       table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT NULL) WITHOUT ROWID"),
       "extra column owner", false},
      {"value of another type", table("CREATE TABLE progress(key TEXT PRIMARY KEY, value REAL NOT NULL) WITHOUT ROWID"),
       "value is REAL, not INTEGER", false},
      {"a rowid table", table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"), "WITHOUT ROWID", false},
      {"value may be null", table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID"), "not NOT NULL",
       false},
      {"the value as the key",
       table("CREATE TABLE progress(key TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY(value)) WITHOUT ROWID"),
       "key is not the primary key", false},
      {"a trigger",
       table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
             "CREATE TRIGGER no_coins BEFORE UPDATE ON progress BEGIN SELECT RAISE(ABORT, 'no'); END"),
       "trigger no_coins", false},
      {"our table's exact shape under another program's mark",
       table("PRAGMA application_id = 42; CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID"),
       "another program", false},
      {"no tables at all", table("PRAGMA user_version = 3"), "no progress table", false},
      {"another program's database", table("CREATE TABLE songs(title TEXT)"), "other tables: songs", false},
      {"another program's database with a progress table",
       table("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
             "CREATE TABLE lessons(name TEXT)"),
       "other tables: lessons", false},
      {"a text file", [](const fs::path&, const fs::path& save) { WriteBytes(save, "my shopping list\neggs\n"); },
       "not an SQLite database", false},
      {"random bytes",
       [](const fs::path&, const fs::path& save) {
         std::string junk(5000, '\0');
         // A fixed seed, so the junk is the same on each run and a failure can be repeated.
         std::mt19937 r(7);
         for (auto& c : junk) c = static_cast<char>(r());
         WriteBytes(save, junk);
       },
       "not an SQLite database", false},
      {"a folder with the player's files",
       [](const fs::path&, const fs::path& save) {
         // The folder has a file two levels down, so the snapshots show whether the contents came
         // along whole and not just the folder's name.
         fs::create_directories(save / "photos");
         WriteBytes(save / "photos" / "cat.png", "\x89PNG\r\n\x1a\n....");
       },
       "a folder", false},
      {"a fifo", [](const fs::path&, const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); }, "a fifo", false},
      {"a link to a folder",
       [](const fs::path& dir, const fs::path& save) {
         fs::create_directories(dir / "music");
         fs::create_symlink(dir / "music", save);
       },
       "a folder (through a link)", false},
      {"a link to a device", [](const fs::path&, const fs::path& save) { fs::create_symlink("/dev/null", save); }, "a device",
       false},
      {"a link to nothing", [](const fs::path& dir, const fs::path& save) { fs::create_symlink(dir / "gone", save); },
       "link to nothing", false},
      {"a damaged store behind a link",
       [](const fs::path& dir, const fs::path& save) {
         // The damage is in real.db while the save's path is only a link. At the default path the
         // link is what gets the new name; real.db must keep both its name and its bytes.
         MakeStore(dir / "real.db");
         fs::resize_file(dir / "real.db", fs::file_size(dir / "real.db") / 2);
         fs::create_symlink(dir / "real.db", save);
       },
       "cut short", true},
  };
  // A save cut short by a few bytes still passes SQLite's integrity check.
  for (int n = 1; n <= 12; ++n) cases.push_back({"cut short by " + std::to_string(n) + " bytes", cut(n), "cut short", true});
  return cases;
}

// For each case the folder is recorded, the store opened, and each recorded entry looked up again
// under its expected name. After that the fresh save must work as any other: it takes a value, and
// a second opening finds that value and has nothing to report.
TEST(SqliteStore, AtTheDefaultPathAnythingButASoundSaveIsMovedAsideAndAFreshOneBegins) {
  auto cases = UnsoundFiles();
  cases.push_back({"an empty file", [](const fs::path&, const fs::path& p) { WriteBytes(p, ""); }, "empty", true});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path file = dir.path / "progress.db";
    c.make(dir.path, file);
    const auto before = Snapshot(dir.path);
    ASSERT_EQ(before.count("progress.db"), 1u);
    Opened s(file, nullptr, true);
    ASSERT_FALSE(s.store->movedAside().empty());
    // Kept as it was, under the new name: the same bytes, the same kind of thing.
    auto after = Snapshot(dir.path);
    const std::string moved = s.store->movedAside().filename().string();
    for (const auto& [name, what] : before) {
      // rfind with position 0 is a prefix test, and 11 is the length of "progress.db". So
      // "progress.db/photos/cat.png" is looked for as the moved name plus "/photos/cat.png", while
      // "real.db" is looked for under its own name.
      const bool wasSave = name.rfind("progress.db", 0) == 0;
      EXPECT_EQ(after[wasSave ? moved + name.substr(11) : name], what) << name;
    }
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find(s.store->movedAside().string()), std::string::npos) << s.messages[0];
    EXPECT_NE(s.messages[0].find(c.says), std::string::npos) << s.messages[0];
    // The cases built by MakeStore with its usual 300 keys had 8 here, so a 0 shows that nothing
    // of the old save was carried into the fresh one.
    EXPECT_EQ(s.store->GetInt("ITEM_OWNED_7"), 0);
    EXPECT_EQ(s.store->Status(), "ok");
    s.store->SetInt("COINS", 5);
    // The first store has to close before the next opens, or the second would find the save held
    // and play from memory.
    s.store.reset();
    Opened again(file, nullptr, true);
    EXPECT_EQ(again.store->GetInt("COINS"), 5);
    // The text after << is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(again.messages.empty()) << again.messages[0];
  }
}

// The same cases at a path the player named. Here the store moves nothing: it gives one message
// with the path, the reason and the word memory, then answers reads and writes for the session
// without touching the folder.
TEST(SqliteStore, AtANamedPathAnythingButASoundSaveOfOursIsLeftAsItIsAndTheGamePlaysFromMemory) {
  for (const auto& c : UnsoundFiles()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path save = dir.path / "progress.db";
    c.make(dir.path, save);
    const auto before = Snapshot(dir.path);
    {
      Opened s(save);
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find(save.string()), std::string::npos) << s.messages[0];
      EXPECT_NE(s.messages[0].find(c.says), std::string::npos) << s.messages[0];
      // The ours flag decides which wording is due. A cut-off save is called damaged, while a
      // shopping list or another program's table is called not a progress store.
      EXPECT_NE(s.messages[0].find(c.ours ? "damaged" : "not a progress store"), std::string::npos) << s.messages[0];
      EXPECT_NE(s.messages[0].find("memory"), std::string::npos) << s.messages[0];
      EXPECT_TRUE(s.store->movedAside().empty());
      EXPECT_EQ(s.store->Status(), "memory");
      EXPECT_EQ(s.store->GetInt("COINS"), 0);  // the first launch
      s.store->SetInt("COINS", 75);            // and the session plays on
      EXPECT_EQ(s.store->GetInt("COINS"), 75);
      EXPECT_TRUE(s.store->SetInts({{"COINS", 70}, {"ITEM_OWNED_0", 4}}));
      EXPECT_EQ(s.store->GetInt("ITEM_OWNED_0"), 4);
      // Compared once with the store still open and again after it closed, so neither the writes
      // above nor the closing may leave a changed byte or an extra file.
      EXPECT_EQ(Snapshot(dir.path), before);
    }
    EXPECT_EQ(Snapshot(dir.path), before);
  }
}

// An empty file holds nothing to lose, so a named one is taken over without a message. At the
// default path the same file is moved aside, which is why that test adds the case for itself.
TEST(SqliteStore, ANamedEmptyFileBecomesTheSave) {
  TempDir dir;
  const fs::path file = dir.path / "made-by-mktemp";
  WriteBytes(file, "");
  {
    Opened s(file);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(s.store->Status(), "ok");
    s.store->SetInt("COINS", 30);
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 30);
}

TEST(SqliteStore, ASaveMadeBeforeTheMarkIsReadAndMarkedWithoutLosingAValue) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  MakeTable(file,
            "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
            "INSERT INTO progress VALUES('COINS', 1234), ('ITEM_OWNED_16', 9)");
  // The named path goes first and meets the file without its mark; the default path then opens the
  // same file again. Neither pass may report anything or lose a value.
  for (bool atDefault : {false, true}) {
    Opened s(file, nullptr, atDefault);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(s.store->Status(), "ok");
    EXPECT_EQ(s.store->GetInt("COINS"), 1234);
    EXPECT_EQ(s.store->GetInt("ITEM_OWNED_16"), 9);
  }
  // The mark it now carries makes a later change of its table's shape damage, not a stranger.
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // SQLite reads application_id as 0 when nobody has set it, so any other number shows that the
  // store wrote its mark into the old file.
  EXPECT_NE(sqlite3_column_int(st, 0), 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A folder missing from a named path is most likely a slip of typing, so the store reports it and
// plays from memory. At the default path two missing levels, share and gravelock, are both made.
TEST(SqliteStore, ANamedPathInAMissingFolderMakesNoFolderAndTheDefaultMakesItsOwn) {
  TempDir dir;
  {
    Opened s(dir.path / "typo" / "progress.db");
    EXPECT_EQ(s.store->Status(), "memory");
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("no folder"), std::string::npos) << s.messages[0];
  }
  EXPECT_FALSE(fs::exists(dir.path / "typo"));
  Opened s(dir.path / "share" / "gravelock" / "progress.db", nullptr, true);
  EXPECT_EQ(s.store->Status(), "ok");
  EXPECT_TRUE(fs::is_regular_file(dir.path / "share" / "gravelock" / "progress.db"));
}

// Two stores are open on one file at once. The second starts from the values in the save but keeps
// its own writes to itself, so its 674 and its empty purse must not reach the file, even though
// its writes succeed as far as its caller can tell.
TEST(SqliteStore, ASecondGameOnTheSaveReadsItAndPlaysFromMemoryLeavingTheFirstsProgressWhole) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  for (bool atDefault : {false, true}) {
    SCOPED_TRACE(atDefault ? "the default path" : "a named path");
    // Clears the save left by the first round. In the first round there is no file yet, and remove
    // then just returns false.
    fs::remove(file);
    Opened first(file, nullptr, atDefault);
    first.store->SetInt("BEST_DISTANCE", 1050);
    first.store->SetInt("COINS", 300);
    {
      Opened second(file, nullptr, atDefault);
      EXPECT_EQ(second.store->Status(), "memory");
      EXPECT_TRUE(second.store->heldElsewhere());
      ASSERT_EQ(second.messages.size(), 1u);
      EXPECT_NE(second.messages[0].find("another game"), std::string::npos) << second.messages[0];
      EXPECT_NE(second.messages[0].find("store=memory"), std::string::npos) << second.messages[0];
      EXPECT_EQ(second.store->GetInt("BEST_DISTANCE"), 1050);  // it plays from what the save holds
      second.store->SetInt("BEST_DISTANCE", 674);
      EXPECT_TRUE(second.store->SetInts({{"COINS", 0}, {"ITEM_OWNED_0", 3}}));
      EXPECT_TRUE(second.store->movedAside().empty());
    }
    // The first store writes once more after the second has come and gone, which shows that the
    // second's closing did not disturb the hold or the log of the first.
    first.store->SetInt("COINS", 310);
    EXPECT_EQ(first.store->Status(), "ok");
    first.store.reset();
    Opened after(file, nullptr, atDefault);
    EXPECT_EQ(after.store->Status(), "ok");  // the first let go at its close
    EXPECT_EQ(after.store->GetInt("BEST_DISTANCE"), 1050);
    EXPECT_EQ(after.store->GetInt("COINS"), 310);
    EXPECT_EQ(after.store->GetInt("ITEM_OWNED_0"), 0);
  }
}

// The holder lives in a forked child, because POSIX record locks do not conflict within one
// process and two stores in one program would not show how two programs meet. The pipes set the
// order: ready says that the child holds the save, done tells it to let go.
TEST(SqliteStore, ASecondProcessOnTheSaveWaitsItsTurn) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    {
      // The inner block matters: _exit runs no destructors, so the holder has to be closed by
      // leaving its scope first. _exit also keeps the child from going on into the rest of the
      // tests.
      Opened holder(file);
      holder.store->SetInt("COINS", 77);
      char c = 1;
      if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
    }
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has opened the save and written 77, so the store opened below is surely
  // the second.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    Opened second(file);
    EXPECT_EQ(second.store->Status(), "memory");
    EXPECT_EQ(second.store->GetInt("COINS"), 77);
    second.store->SetInt("COINS", 1);
  }
  // Lets the child close its store. The wait for its exit comes before the third opening, which
  // would otherwise race with the child's closing and might still find the save held.
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Opened after(file);
  EXPECT_EQ(after.store->Status(), "ok");
  EXPECT_EQ(after.store->GetInt("COINS"), 77);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(SqliteStore, ABatchKilledBeforeItsCommitLeavesNoneOfItAndOneThatReturnedAllOfIt) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  std::mt19937 rng(99);
  for (int trial = 0; trial < 8; ++trial) {
    // Two keys always written together: ITEM_OWNED_0 = v, COINS = 1000 - v.
    const int stopAt = trial + 1;
    // Even trials kill with no delay while the batch is still held open; odd trials kill up to
    // 3000 microseconds later with a pause of 1500, so the kill can fall on either side of the
    // commit.
    testing_support::KillPlan plan;
    plan.afterMark = true;
    plan.maxDelayUs = trial % 2 ? 3000 : 0;
    // Killed at once, the child is surely still inside its long pause; else the kill
    // falls before, in or after the commit.
    const int pause = trial % 2 ? 1500 : 500000;
    auto out = testing_support::KillWriter(file, rng, [stopAt, pause](gl::SqliteStore& store, const testing_support::Ack& ack) {
      // Counts batches in this child. With stopAt 3, two batches return and are acknowledged, and
      // the third sends the mark from inside its transaction and then waits to be killed.
      int n = 0;
      store.SetInsideBatchHook([&] {
        if (++n == stopAt) {
          ack(testing_support::kMark);
          testing_support::SleepMicros(pause);
        }
      });
      // Goes on from the value the previous trial left, so the numbers keep rising over the
      // trials. A batch is acknowledged after SetInts has returned true, never before.
      for (std::int32_t v = store.GetInt("ITEM_OWNED_0") + 1;; ++v)
        if (store.SetInts({{"ITEM_OWNED_0", v}, {"COINS", 1000 - v}})) ack(v);
    }, plan);
    ASSERT_FALSE(out.finishedFirst);
    EXPECT_EQ(IntegrityCheck(file), "ok");
    Opened s(file);
    const int item = s.store->GetInt("ITEM_OWNED_0");
    // A whole batch with item 3 means 997 coins. Item 0 means that no batch has landed yet, and
    // then COINS is missing too and reads 0, not 1000.
    EXPECT_EQ(s.store->GetInt("COINS"), item == 0 ? 0 : 1000 - item) << "trial " << trial << ": half a batch";
    EXPECT_GE(item, out.acknowledged) << "trial " << trial;
    // Killed at once inside the hook, the batch it held did not land.
    if (plan.maxDelayUs == 0) {
      EXPECT_EQ(item, out.acknowledged) << "trial " << trial;
    }
  }
}

// The parent of the save's path is an ordinary file, so no database can be opened there. Fifty
// writes to one key leave one pending write, because pending counts keys with their latest value,
// and the player is told once and not fifty times.
TEST(SqliteStore, AFolderThatCannotBeWrittenKeepsTheGameRunningWithOneMessage) {
  TempDir dir;
  WriteBytes(dir.path / "not-a-folder", "x");
  Opened s(dir.path / "not-a-folder" / "progress.db");
  for (int i = 1; i <= 50; ++i) s.store->SetInt("COINS", i);
  EXPECT_EQ(s.store->GetInt("COINS"), 50);  // the game goes on with the value in memory
  EXPECT_EQ(s.store->pendingWrites(), 1u);  // and does not claim it was kept
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("not-a-folder/progress.db"), std::string::npos) << s.messages[0];
}

// A VFS with a failing disk: each switch makes one kind of fault, on every file
// or only on the database file itself.
std::atomic<bool> full{false};              // every write: the disk is full
std::atomic<bool> shmFull{false};           // the log's index cannot grow
std::atomic<bool> cannotOpen{false};        // the database file: no permission
std::atomic<bool> readFails{false};         // the database file: reads fail
std::atomic<bool> lockedOut{false};         // the database file: another program holds its lock
std::atomic<bool> readOnlyFile{false};      // the database file opens for reading only
std::atomic<int> busyCheckpoints{0};        // this many checkpoints find the log busy
// Who writes the log's header and who syncs the log: the watched thread (the
// game's), or another (the checkpointer).
std::atomic<std::thread::id> watched{};
std::atomic<int> watchedLogHeaders{0}, watchedLogSyncs{0}, otherLogHeaders{0};
// Both need static storage: SQLite keeps a pointer to a registered VFS, and each open file keeps a
// pointer to its table of methods.
sqlite3_vfs faultyVfs;
sqlite3_io_methods faultyMethods;
// The front part of a block that SQLite allocates for each file; the real VFS's own file structure
// lies right behind it, where real() points. base must stay the first member, since SQLite passes
// the block around as a plain sqlite3_file.
struct FaultyFile {
  sqlite3_file base;
  bool mainDb;
  bool log;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
FaultyFile* F(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }

// Switches the faults off when the scope ends, also when a failed ASSERT leaves the test early, so
// that the next test starts with a sound disk. Declared before a store, it is destroyed after it,
// and the fault then lasts through the store's closing. The header and sync counters are not reset
// here.
struct Faults {
  ~Faults() {
    full = shmFull = cannotOpen = readFails = lockedOut = readOnlyFile = false;
    busyCheckpoints = 0;
    watched = std::thread::id{};
  }
};

// Registers a VFS that passes calls on to the default one unless a switch says otherwise. It is
// done once per process, and the faults touch only connections that ask for this VFS by name.
void InstallFaultyVfs() {
  static bool done = false;
  if (done) return;
  done = true;
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  faultyVfs = *real;
  faultyVfs.zName = "gravelock-faulty";
  // SQLite allocates this many bytes for each file it opens, so the size has to cover the wrapper
  // and the real file structure behind it.
  faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
  // Lets the xOpen below find the real VFS again and hand it its own structure rather than this
  // copy.
  faultyVfs.pAppData = real;
  faultyVfs.xOpen = [](sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* realVfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // The block arrives as raw memory, so both flags are set on each open. They record whether
    // this is the database or its log; a journal or temporary file is neither.
    F(file)->mainDb = mainDb;
    F(file)->log = (flags & SQLITE_OPEN_WAL) != 0;
    if (mainDb && cannotOpen) {
      // With null methods SQLite takes the file as never opened and does not call xClose on it.
      file->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    // Drops the write and create bits and asks for reading only. The real open reports what it
    // granted through out, which is how SQLite learns that the database is read-only.
    if (mainDb && readOnlyFile) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    int rc = realVfs->xOpen(realVfs, name, F(file)->real(), flags, out);
    const sqlite3_io_methods* rm = F(file)->real()->pMethods;
    // Tests the methods and not the return code, since SQLite's contract lets a failed open still
    // set methods, and such a file has to be closed through them.
    if (!rm) {
      file->pMethods = nullptr;
      return rc;
    }
    // The table is copied once from the first file opened, which also brings along its version
    // number. The wrappers look up the real methods through the file on each call, so a file whose
    // real table is another one still reaches its own.
    static const sqlite3_io_methods* realMethods = nullptr;
    if (!realMethods) {
      realMethods = rm;
      faultyMethods = *rm;
      faultyMethods.xClose = [](sqlite3_file* f) { return F(f)->real()->pMethods->xClose(F(f)->real()); };
      faultyMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        if (readFails && F(f)->mainDb) return SQLITE_IOERR_READ;
        return F(f)->real()->pMethods->xRead(F(f)->real(), b, n, o);
      };
      faultyMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        // Refused before anything reaches the real file, and on every file of this VFS, so the log
        // cannot grow either.
        if (full) return SQLITE_FULL;
        // Offset 0 of the log is its header, which is written when the log starts over. The thread
        // that writes it decides which of the two counters goes up.
        if (F(f)->log && o == 0) ++(std::this_thread::get_id() == watched.load() ? watchedLogHeaders : otherLogHeaders);
        return F(f)->real()->pMethods->xWrite(F(f)->real(), b, n, o);
      };
      faultyMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return F(f)->real()->pMethods->xTruncate(F(f)->real(), s); };
      faultyMethods.xSync = [](sqlite3_file* f, int fl) {
        if (F(f)->log && std::this_thread::get_id() == watched.load()) ++watchedLogSyncs;
        return F(f)->real()->pMethods->xSync(F(f)->real(), fl); };
      faultyMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return F(f)->real()->pMethods->xFileSize(F(f)->real(), s); };
      faultyMethods.xLock = [](sqlite3_file* f, int l) {
        if (lockedOut && F(f)->mainDb) return SQLITE_BUSY;
        return F(f)->real()->pMethods->xLock(F(f)->real(), l);
      };
      faultyMethods.xUnlock = [](sqlite3_file* f, int l) { return F(f)->real()->pMethods->xUnlock(F(f)->real(), l); };
      faultyMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return F(f)->real()->pMethods->xCheckReservedLock(F(f)->real(), r); };
      faultyMethods.xFileControl = [](sqlite3_file* f, int op, void* a) { return F(f)->real()->pMethods->xFileControl(F(f)->real(), op, a); };
      faultyMethods.xSectorSize = [](sqlite3_file* f) { return F(f)->real()->pMethods->xSectorSize(F(f)->real()); };
      faultyMethods.xDeviceCharacteristics = [](sqlite3_file* f) { return F(f)->real()->pMethods->xDeviceCharacteristics(F(f)->real()); };
      faultyMethods.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
        if (shmFull) return SQLITE_IOERR_SHMSIZE;
        return F(f)->real()->pMethods->xShmMap(F(f)->real(), i, s, e, p);
      };
      faultyMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        // Slot 1 is the checkpointer's lock.
        if (o == 1 && (fl & SQLITE_SHM_LOCK) && (fl & SQLITE_SHM_EXCLUSIVE) && busyCheckpoints > 0) {
          // Each refusal uses up one, so a value of 3 makes three attempts fail and lets the
          // fourth through. Requests to release the lock are not counted.
          --busyCheckpoints;
          return SQLITE_BUSY;
        }
        return F(f)->real()->pMethods->xShmLock(F(f)->real(), o, n, fl);
      };
      faultyMethods.xShmBarrier = [](sqlite3_file* f) { F(f)->real()->pMethods->xShmBarrier(F(f)->real()); };
      faultyMethods.xShmUnmap = [](sqlite3_file* f, int d) { return F(f)->real()->pMethods->xShmUnmap(F(f)->real(), d); };
      faultyMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return F(f)->real()->pMethods->xFetch(F(f)->real(), o, n, p); };
      faultyMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return F(f)->real()->pMethods->xUnfetch(F(f)->real(), o, p); };
    }
    file->pMethods = &faultyMethods;
    return rc;
  };
  // The 0 keeps it from becoming the default VFS, so stores opened without a VFS name still work
  // on the plain disk.
  sqlite3_vfs_register(&faultyVfs, 0);
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A sound save must not be treated as damaged because the disk misbehaves. In each case it is left
// in place with one message. Where the file can still be read, its values are used and the status
// is readonly; where it cannot, the session starts from zero in memory.
TEST(SqliteStore, ASoundSaveOnAFailingDiskIsKeptAndReadWhereItCanBe) {
  InstallFaultyVfs();
  struct Case {
    const char* what;
    std::atomic<bool>* fault;
    const char* status;  // "readonly" when the values could still be read
  };
  const Case cases[] = {
      {"no permission to open it", &cannotOpen, "memory"},
      {"reads fail", &readFails, "memory"},
      {"a full disk: the log's index cannot grow", &shmFull, "readonly"},
      {"another program holds its lock", &lockedOut, "readonly"},
      {"a read-only file", &readOnlyFile, "readonly"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path / "progress.db";
    {
      // Written through the plain VFS and closed before any fault is set, so the save is whole
      // when the trouble begins.
      Opened s(file);
      s.store->SetInt("COINS", 640);
      s.store->SetInt("SELECTED_CHARACTER", 2);
    }
    const auto before = Snapshot(dir.path);
    {
      Faults faults;
      *c.fault = true;
      Opened s(file, "gravelock-faulty");
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find(file.string()), std::string::npos) << s.messages[0];
      EXPECT_NE(s.messages[0].find("left it as it is"), std::string::npos) << s.messages[0];
      EXPECT_TRUE(s.store->movedAside().empty());
      EXPECT_EQ(s.store->Status(), c.status);
      const bool read = std::string(c.status) == "readonly";
      EXPECT_EQ(s.store->GetInt("COINS"), read ? 640 : 0);
      EXPECT_EQ(s.store->GetInt("SELECTED_CHARACTER"), read ? 2 : 0);
      s.store->SetInt("COINS", 1);  // this session's, not the file's
      EXPECT_EQ(s.store->GetInt("COINS"), 1);
      s.store.reset();
      // Still one message after the closing: the value set in this session is dropped without a
      // second report, since the first already told that the save is left alone.
      EXPECT_EQ(s.messages.size(), 1u);
    }
    EXPECT_EQ(Snapshot(dir.path), before);  // not a byte changed, no -wal or -shm left
    Opened again(file);
    EXPECT_EQ(again.store->GetInt("COINS"), 640);
    EXPECT_EQ(again.store->Status(), "ok");
  }
}

// The newest value lies in the log alone, so a reader that ignored the log would get 2 for
// ITEM_OWNED_1 where 99 is right. Reading it must change neither the database nor the log, and any
// index made on the way has to be gone after closing.
TEST(SqliteStore, AReadOnlySaveWithALogLeftByACrashIsReadWithItsLogAndLeavesNoIndex) {
  InstallFaultyVfs();
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  MakeStore(file, 3);
  {
    // A writer that dies with its last value only in the log.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // By default the last connection to close copies the log into the database and deletes it.
    // This setting prevents that, so the log stays behind as after a crash.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "UPDATE progress SET value = 99 WHERE key = 'ITEM_OWNED_1'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Without the index file the reader cannot lean on one left by the writer and has to work out
  // the log's contents from the log itself.
  fs::remove(file.string() + "-shm");
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
  const std::string wal = Bytes(file.string() + "-wal"), data = Bytes(file);
  {
    Faults faults;
    readOnlyFile = true;
    Opened s(file, "gravelock-faulty");
    EXPECT_EQ(s.store->Status(), "readonly");
    EXPECT_EQ(s.store->GetInt("ITEM_OWNED_1"), 99);
  }
  EXPECT_FALSE(fs::exists(file.string() + "-shm"));
  EXPECT_TRUE(Bytes(file.string() + "-wal") == wal);
  EXPECT_TRUE(Bytes(file) == data);
}

TEST(SqliteStore, AFullDiskKeepsValuesInMemoryReportsOnceAndCatchesUpLater) {
  InstallFaultyVfs();
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  {
    Opened s(file, "gravelock-faulty");
    s.store->SetInt("COINS", 10);
    full = true;
    // Thirty values for COINS and one for BEST_DISTANCE make 31 failed writes, but only two keys
    // are waiting, because a later value replaces the held one of the same key. So 40 is what
    // lands in the end.
    for (int i = 11; i <= 40; ++i) s.store->SetInt("COINS", i);
    s.store->SetInt("BEST_DISTANCE", 77);
    // Reads show what the file holds, not what could not be written.
    EXPECT_EQ(s.store->GetInt("COINS"), 10);
    EXPECT_EQ(s.store->GetInt("BEST_DISTANCE"), 0);
    EXPECT_EQ(s.store->Status(), "failed-writes=31");
    EXPECT_EQ(s.store->pendingWrites(), 2u);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("database or disk is full"), std::string::npos) << s.messages[0];
    EXPECT_NE(s.messages[0].find(file.string()), std::string::npos);
    full = false;
    s.store->SetInt("SOUND", 1);  // the next write takes the held ones along
    EXPECT_EQ(s.store->pendingWrites(), 0u);
    EXPECT_EQ(s.store->GetInt("COINS"), 40);
    // The second message tells that saving works again; the first told of the fault.
    EXPECT_EQ(s.messages.size(), 2u);
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 40);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), 77);
  EXPECT_EQ(again.store->GetInt("SOUND"), 1);
}

// Five failures and five recoveries give two messages in all, one of each kind, so a flickering
// disk does not flood the player. The status still counts each failure. The value refused in a
// round is replaced by the next write to the same key, so the last one, 104, stands.
TEST(SqliteStore, ADiskThatComesAndGoesIsToldOnce) {
  InstallFaultyVfs();
  TempDir dir;
  Faults faults;
  Opened s(dir.path / "progress.db", "gravelock-faulty");
  for (int round = 0; round < 5; ++round) {
    full = true;
    s.store->SetInt("COINS", round);
    full = false;
    s.store->SetInt("COINS", 100 + round);
  }
  EXPECT_EQ(s.store->GetInt("COINS"), 104);
  EXPECT_EQ(s.store->Status(), "failed-writes=5");
  ASSERT_EQ(s.messages.size(), 2u);
  EXPECT_NE(s.messages[0].find("could not save"), std::string::npos) << s.messages[0];
  EXPECT_NE(s.messages[1].find("again"), std::string::npos) << s.messages[1];
}

TEST(SqliteStore, ASaveRemovedOrReplacedWhileTheGameRunsIsToldAndTheNewFileIsLeftAlone) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "removed");
    TempDir dir;
    const fs::path file = dir.path / "progress.db", other = dir.path / "backup.db";
    {
      Opened b(other);
      b.store->SetInt("COINS", 7);
    }
    const std::string backup = Bytes(other);
    {
      Opened s(file);
      s.store->SetInt("COINS", 5);
      // Renaming over the path swaps the directory entry, while the running store still has the
      // old file open. Its next write therefore succeeds without reaching the file that now has
      // the name.
      if (replace) fs::rename(other, file);
      else fs::remove(file);
      s.store->SetInt("COINS", 6);  // lands in a file nobody can reach
      EXPECT_EQ(s.store->Status(), "memory");
      // Closed before the messages are counted, so the single message covers the closing as well
      // as the write.
      s.store.reset();
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find(replace ? "was replaced" : "was removed"), std::string::npos) << s.messages[0];
    }
    // SQLite takes a log with this name as part of the database beside it, so a leftover from the
    // old save could be read into the file put in its place.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    if (!replace) {
      EXPECT_FALSE(fs::exists(file));
      continue;
    }
    EXPECT_TRUE(Bytes(file) == backup) << "the file put in its place was written to";
    Opened again(file);
    EXPECT_EQ(again.store->GetInt("COINS"), 7);
  }
}

TEST(SqliteStore, ASaveThatMeetsAnotherProgramsLongLockIsHeldAndLandsWithTheNext) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  Opened s(file);
  s.store->SetInt("COINS", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes SQLite's write lock without changing anything. Others can still read, which is why
  // GetInt goes on answering 1 while the write of 2 is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s.store->SetInt("COINS", 2);  // waits a moment, then gives up rather than hang the frame
  EXPECT_EQ(s.store->lockWaits(), 1);
  EXPECT_EQ(s.store->GetInt("COINS"), 1);
  EXPECT_EQ(s.store->pendingWrites(), 1u);
  EXPECT_EQ(s.store->Status(), "failed-writes=1");
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // A write to another key carries the held COINS along, so the value arrives without the game
  // setting it again.
  s.store->SetInt("BEST_DISTANCE", 3);
  EXPECT_EQ(s.store->pendingWrites(), 0u);
  s.store.reset();
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 2);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), 3);
}

// The disk has room again before Close, but no further write comes to take the held value along,
// so Close itself has to try it.
TEST(SqliteStore, WritesHeldAtExitAreTriedOnceMore) {
  InstallFaultyVfs();
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  {
    Opened s(file, "gravelock-faulty");
    full = true;
    s.store->SetInt("COINS", 99);
    full = false;
    s.store->Close();
    EXPECT_EQ(s.store->pendingWrites(), 0u);
    // A summary read after Close shows what landed there, as the file does.
    EXPECT_EQ(s.store->GetInt("COINS"), 99);
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 99);
}

// The run history shares the save's file and its disk: a run the full disk
// refuses is held with the disk's reason and lands with the next, or, when
// the disk is still full as the game closes, is said to be lost.
TEST(RunHistoryOnAFullDisk, ARunIsHeldWithTheDisksReasonAndLandsWithTheNextOrIsSaidLost) {
  InstallFaultyVfs();
  for (const bool comesBack : {true, false}) {
    SCOPED_TRACE(comesBack ? "the disk comes back" : "full to the end");
    TempDir dir;
    Faults faults;
    const fs::path file = dir.path / "progress.db";
    {
      Opened s(file, "gravelock-faulty");
      // Reports into the same list as the store, so the counts below cover both. It is declared
      // after the store it refers to and is therefore destroyed before it.
      gl::SqliteHistory history(*s.store, [&](const std::string& m) { s.messages.push_back(m); }, "gravelock-faulty");
      gl::RunRecord first, second;
      first.distance = 10;
      second.distance = 20;
      full = true;
      EXPECT_FALSE(history.Keep(first));
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find("database or disk is full"), std::string::npos) << s.messages[0];
      full = !comesBack;
      // When the disk is back, this call writes the held run first and then its own, so Last gives
      // 10 before 20. When it is still full, both runs are held until Close, which gives them up
      // and names their number.
      EXPECT_EQ(history.Keep(second), comesBack);
      history.Close();
      if (!comesBack) {
        ASSERT_EQ(s.messages.size(), 2u);
        EXPECT_NE(s.messages[1].find("2 finished runs could not be written to the history (database or disk is full) and are lost"),
                  std::string::npos)
            << s.messages[1];
      }
      full = false;
    }
    Opened again(file);
    gl::SqliteHistory history(*again.store);
    const std::vector<gl::RunRecord> runs = history.Last(5);
    ASSERT_EQ(runs.size(), comesBack ? 2u : 0u);
    if (comesBack) {
      EXPECT_EQ(runs[0].distance, 10);
      EXPECT_EQ(runs[1].distance, 20);
    }
  }
}

// The column's declared type does not stop SQLite from storing other kinds of value, so the store
// has to check each one it reads. The list has a number too big, one just below the 32-bit
// minimum, a fraction, text, a blob, and text that SQLite turns into a fraction on storing.
TEST(SqliteStore, AValueThatIsNotAThirtyTwoBitIntegerReadsAsAbsent) {
  // 2.5 read as 2 would select a character that is not unlocked.
  const char* values[] = {"9999999999", "-2147483649", "2.5", "'abc'", "x'02'", "'2.5'"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    TempDir dir;
    fs::path file = dir.path / "progress.db";
    {
      Opened s(file);
      s.store->SetInt("SELECTED_CHARACTER", 1);
      s.store->SetInt("COINS", 3);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The value is pasted into the statement as a literal, so SQLite itself gives it the type
    // under test.
    const std::string sql = std::string("UPDATE progress SET value = ") + value + " WHERE key = 'SELECTED_CHARACTER'";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Opened s(file);
    EXPECT_EQ(s.store->GetInt("SELECTED_CHARACTER"), 0);
    // One unusable value does not condemn the save: its neighbour still reads, and nothing is
    // reported.
    EXPECT_EQ(s.store->GetInt("COINS"), 3);
    EXPECT_TRUE(s.messages.empty());
  }
  // The widest values that fit are values.
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  {
    Opened s(file);
    s.store->SetInt("COINS", INT32_MAX);
    s.store->SetInt("BEST_DISTANCE", INT32_MIN);
  }
  Opened s(file);
  EXPECT_EQ(s.store->GetInt("COINS"), INT32_MAX);
  EXPECT_EQ(s.store->GetInt("BEST_DISTANCE"), INT32_MIN);
}

TEST(SqliteStore, DefaultPathFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
  // the variable.
  std::string keep = old ? old : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
  EXPECT_EQ(gl::SqliteStore::DefaultPath(), fs::path("/tmp/xdg-here/gravelock/progress.db"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(gl::SqliteStore::DefaultPath(), fs::path("/home/someone/.local/share/gravelock/progress.db"));
  if (old) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace

namespace {

// What the database file alone holds, ignoring the log beside it.
int InFileAlone(const fs::path& p, const char* key) {
  // With immutable=1 SQLite takes the file as unchanging, so it uses no locks and does not look at
  // the log, even while a store has the save open. The result is -1 when the file, table or key
  // cannot be read, which no test here stores as a value.
  sqlite3* db = nullptr;
  const std::string uri = "file:" + p.string() + "?immutable=1";
  int value = -1;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(SqliteStore, TheLogIsCopiedIntoTheFileWhileTheGameRuns) {
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  gl::SqliteStoreOptions o;
  o.path = file;
  o.report = [](const std::string&) {};
  // A low limit, so that forty small writes are enough to make the background thread copy the log.
  o.checkpointPages = 8;
  gl::SqliteStore store(o);
  for (int v = 1; v <= 40; ++v) store.SetInt("COINS", v);
  // The background checkpoint copies the log back without the game waiting on it.
  int copied = -1;
  // Polls for up to two seconds while the store stays open, so the copy cannot come from the
  // closing. COINS counts upwards, so a result below 40 means that part of the log has yet to be
  // copied.
  for (int tries = 0; tries < 40 && copied < 40; ++tries) {
    ::usleep(50 * 1000);
    copied = InFileAlone(file, "COINS");
  }
  EXPECT_EQ(copied, 40);
}

// The game's first save after a quiet moment used to start the log over and
// sync its header on the frame's own thread. The checkpointer does it now.
TEST(SqliteStore, TheFirstSaveAfterAQuietMomentMakesNoSyncOnTheGamesThread) {
  InstallFaultyVfs();
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  Faults faults;
  // Names the test's own thread as the game's. The log's header writes made by other threads then
  // count as the checkpointer's.
  watched = std::this_thread::get_id();
  gl::SqliteStoreOptions o;
  o.path = file;
  o.report = [](const std::string&) {};
  o.vfs = "gravelock-faulty";
  gl::SqliteStore store(o);
  int coins = 0;
  for (int quiet = 0; quiet < 2; ++quiet) {
    SCOPED_TRACE(quiet);
    for (int i = 0; i < 5; ++i) store.SetInt("COINS", ++coins);
    // The quiet moment: the log is copied back and started over off this thread.
    const int before = otherLogHeaders;
    // Waits up to five seconds for a header written by another thread, the sign that the log has
    // started over and the next save can append to it.
    for (int tries = 0; tries < 100 && otherLogHeaders == before; ++tries) ::usleep(50 * 1000);
    EXPECT_GT(otherLogHeaders, before) << "the checkpointer did not start the log over";
    // Cleared only now, since the five saves before the pause may have written a header or synced
    // on this thread and are not under test.
    watchedLogHeaders = watchedLogSyncs = 0;
    store.SetInt("COINS", ++coins);
    store.SetInt("BEST_DISTANCE", coins);
    EXPECT_EQ(watchedLogHeaders, 0) << "the game's save started the log over";
    EXPECT_EQ(watchedLogSyncs, 0) << "the game's save waited on the disk";
  }
  EXPECT_GE(store.logRestarts(), 2);
  // Closes the store so that the reopening below reads the file as its holder and not as a second
  // game.
  store.Close();
  // Starting the log over changed nothing that is stored.
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), coins);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), coins);
  EXPECT_TRUE(again.messages.empty());
}

TEST(SqliteStore, CloseTriesABusyCheckpointAgainAndLeavesOneFile) {
  InstallFaultyVfs();
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  {
    Faults faults;
    gl::SqliteStoreOptions o;
    o.path = file;
    o.report = [](const std::string&) {};
    o.vfs = "gravelock-faulty";
    o.checkpointThread = false;
    gl::SqliteStore store(o);
    for (int v = 1; v <= 30; ++v) store.SetInt("COINS", v);
    // With the background thread off, these refusals are left for Close to meet. All three must be
    // used up, and the file alone must hold 30 afterwards, so Close cannot have stopped at the
    // first busy answer.
    busyCheckpoints = 3;  // someone reads the file for a moment
    store.Close();
    EXPECT_EQ(busyCheckpoints, 0);
  }
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  EXPECT_FALSE(fs::exists(file.string() + "-shm"));
  EXPECT_EQ(InFileAlone(file, "COINS"), 30);
}

// Where no thread checkpoints (the browser), the game's own call copies the
// log into the file and empties it, between writes; with the thread it is the
// thread's job and the call does nothing.
TEST(SqliteStore, WithoutTheThreadCheckpointNowEmptiesTheLogIntoTheFile) {
  TempDir dir;
  const fs::path file = dir.path / "progress.db";
  gl::SqliteStoreOptions o;
  o.path = file;
  o.report = [](const std::string&) {};
  o.checkpointThread = false;
  gl::SqliteStore store(o);
  for (int v = 1; v <= 20; ++v) store.SetInt("COINS", v);
  EXPECT_NE(InFileAlone(file, "COINS"), 20);  // still in the log
  EXPECT_TRUE(store.CheckpointNow());
  EXPECT_EQ(InFileAlone(file, "COINS"), 20);
  // The log is cut to zero length but stays in place while the store is open, and the next write
  // fills it again.
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
  store.SetInt("COINS", 21);
  EXPECT_EQ(store.GetInt("COINS"), 21);
  store.Close();
  // A closed store has nothing left to copy, so the call returns false. Closing had already
  // brought the 21 into the file.
  EXPECT_FALSE(store.CheckpointNow());
  EXPECT_EQ(InFileAlone(file, "COINS"), 21);

  TempDir other;
  // The same options serve again with a new path and the thread switched on, so the different
  // answer comes from the thread.
  o.path = other.path / "progress.db";
  o.checkpointThread = true;
  gl::SqliteStore threaded(o);
  threaded.SetInt("COINS", 1);
  EXPECT_FALSE(threaded.CheckpointNow());
}

}  // namespace
