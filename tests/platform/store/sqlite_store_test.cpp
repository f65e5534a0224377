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
#include <random>

#include "platform/store/sqlite_store.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("store") {}
};

struct Opened {
  explicit Opened(const fs::path& p, const char* vfs = nullptr) {
    gl::SqliteStoreOptions o;
    o.path = p;
    o.report = [this](const std::string& m) { messages.push_back(m); };
    o.vfs = vfs;
    store = std::make_unique<gl::SqliteStore>(o);
  }
  std::vector<std::string> messages;
  std::unique_ptr<gl::SqliteStore> store;
};

using testing_support::IntegrityCheck;
using testing_support::KillTrial;

TEST(SqliteStore, KeepsValuesAcrossReopeningAndReadsMissingKeysAsZero) {
  TempDir dir;
  fs::path file = dir.path / "deep" / "er" / "progress.db";
  {
    Opened s(file);
    EXPECT_EQ(s.store->GetInt("COINS"), 0);
    s.store->SetInt("COINS", 125);
    s.store->SetInt("ITEM_OWNED_15", 9);
    s.store->SetInt("COINS", -7);
    EXPECT_EQ(s.store->GetInt("COINS"), -7);
    EXPECT_TRUE(s.messages.empty());
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), -7);
  EXPECT_EQ(again.store->GetInt("ITEM_OWNED_15"), 9);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SqliteStore, AKilledWriterLosesNoAcknowledgedWrite) {
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 6; ++trial) {
    int acknowledged = KillTrial(file, rng);
    ASSERT_GT(acknowledged, 0);
    EXPECT_EQ(IntegrityCheck(file), "ok");
    Opened s(file);
    EXPECT_GE(s.store->GetInt("COINS"), acknowledged) << "trial " << trial;
    EXPECT_TRUE(s.store->movedAside().empty());
  }
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SqliteStore, ADamagedFileIsMovedAsideAndTheGameStartsFresh) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"empty file", [](const fs::path& p) { WriteBytes(p, ""); }},
      {"random bytes",
       [](const fs::path& p) {
         std::string junk(5000, '\0');
         std::mt19937 r(7);
         for (auto& c : junk) c = static_cast<char>(r());
         WriteBytes(p, junk);
       }},
      {"truncated database",
       [](const fs::path& p) {
         {
           Opened s(p);
           for (int i = 0; i < 300; ++i) s.store->SetInt("ITEM_OWNED_" + std::to_string(i), i);
         }
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"another program's database",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE songs(title TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"wrong schema",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE progress(key TEXT, value TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path file = dir.path / "progress.db";
    c.make(file);
    auto original = fs::file_size(file);
    Opened s(file);
    ASSERT_FALSE(s.store->movedAside().empty());
    EXPECT_TRUE(fs::exists(s.store->movedAside()));
    EXPECT_EQ(fs::file_size(s.store->movedAside()), original);  // kept as it was
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find(s.store->movedAside().string()), std::string::npos) << s.messages[0];
    EXPECT_EQ(s.store->GetInt("ITEM_OWNED_7"), 0);
    s.store->SetInt("COINS", 5);
    s.store.reset();
    Opened again(file);
    EXPECT_EQ(again.store->GetInt("COINS"), 5);
  }
}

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

// A VFS that fails every write while `full` is set: a disk that has filled up.
std::atomic<bool> full{false};
sqlite3_vfs faultyVfs;
sqlite3_io_methods faultyMethods;
struct FaultyFile {
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
FaultyFile* F(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }

void InstallFaultyVfs() {
  static bool done = false;
  if (done) return;
  done = true;
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  faultyVfs = *real;
  faultyVfs.zName = "gravelock-faulty";
  faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
  faultyVfs.pAppData = real;
  faultyVfs.xOpen = [](sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* realVfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
    int rc = realVfs->xOpen(realVfs, name, F(file)->real(), flags, out);
    const sqlite3_io_methods* rm = F(file)->real()->pMethods;
    if (!rm) {
      file->pMethods = nullptr;
      return rc;
    }
    static const sqlite3_io_methods* realMethods = nullptr;
    if (!realMethods) {
      realMethods = rm;
      faultyMethods = *rm;
      faultyMethods.xClose = [](sqlite3_file* f) { return F(f)->real()->pMethods->xClose(F(f)->real()); };
      faultyMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return F(f)->real()->pMethods->xRead(F(f)->real(), b, n, o); };
      faultyMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (full) return SQLITE_FULL;
        return F(f)->real()->pMethods->xWrite(F(f)->real(), b, n, o);
      };
      faultyMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return F(f)->real()->pMethods->xTruncate(F(f)->real(), s); };
      faultyMethods.xSync = [](sqlite3_file* f, int fl) { return F(f)->real()->pMethods->xSync(F(f)->real(), fl); };
      faultyMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return F(f)->real()->pMethods->xFileSize(F(f)->real(), s); };
      faultyMethods.xLock = [](sqlite3_file* f, int l) { return F(f)->real()->pMethods->xLock(F(f)->real(), l); };
      faultyMethods.xUnlock = [](sqlite3_file* f, int l) { return F(f)->real()->pMethods->xUnlock(F(f)->real(), l); };
      faultyMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return F(f)->real()->pMethods->xCheckReservedLock(F(f)->real(), r); };
      faultyMethods.xFileControl = [](sqlite3_file* f, int op, void* a) { return F(f)->real()->pMethods->xFileControl(F(f)->real(), op, a); };
      faultyMethods.xSectorSize = [](sqlite3_file* f) { return F(f)->real()->pMethods->xSectorSize(F(f)->real()); };
      faultyMethods.xDeviceCharacteristics = [](sqlite3_file* f) { return F(f)->real()->pMethods->xDeviceCharacteristics(F(f)->real()); };
      faultyMethods.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) { return F(f)->real()->pMethods->xShmMap(F(f)->real(), i, s, e, p); };
      faultyMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return F(f)->real()->pMethods->xShmLock(F(f)->real(), o, n, fl); };
      faultyMethods.xShmBarrier = [](sqlite3_file* f) { F(f)->real()->pMethods->xShmBarrier(F(f)->real()); };
      faultyMethods.xShmUnmap = [](sqlite3_file* f, int d) { return F(f)->real()->pMethods->xShmUnmap(F(f)->real(), d); };
      faultyMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return F(f)->real()->pMethods->xFetch(F(f)->real(), o, n, p); };
      faultyMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return F(f)->real()->pMethods->xUnfetch(F(f)->real(), o, p); };
    }
    file->pMethods = &faultyMethods;
    return rc;
  };
  sqlite3_vfs_register(&faultyVfs, 0);
}

TEST(SqliteStore, AFullDiskKeepsValuesInMemoryReportsOnceAndCatchesUpLater) {
  InstallFaultyVfs();
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  {
    Opened s(file, "gravelock-faulty");
    s.store->SetInt("COINS", 10);
    full = true;
    for (int i = 11; i <= 40; ++i) s.store->SetInt("COINS", i);
    s.store->SetInt("BEST_DISTANCE", 77);
    EXPECT_EQ(s.store->GetInt("COINS"), 40);
    EXPECT_EQ(s.store->pendingWrites(), 2u);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find("database or disk is full"), std::string::npos) << s.messages[0];
    EXPECT_NE(s.messages[0].find(file.string()), std::string::npos);
    full = false;
    s.store->SetInt("SOUND", 1);  // the next write takes the held ones along
    EXPECT_EQ(s.store->pendingWrites(), 0u);
    EXPECT_EQ(s.messages.size(), 2u);
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 40);
  EXPECT_EQ(again.store->GetInt("BEST_DISTANCE"), 77);
  EXPECT_EQ(again.store->GetInt("SOUND"), 1);
}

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
  }
  Opened again(file);
  EXPECT_EQ(again.store->GetInt("COINS"), 99);
}

TEST(SqliteStore, AValueOutsideThirtyTwoBitsReadsAsAbsent) {
  TempDir dir;
  fs::path file = dir.path / "progress.db";
  { Opened s(file); s.store->SetInt("COINS", 1); }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "UPDATE progress SET value = 9999999999 WHERE key = 'COINS'", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  Opened s(file);
  EXPECT_EQ(s.store->GetInt("COINS"), 0);
}

TEST(SqliteStore, DefaultPathFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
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
  o.checkpointPages = 8;
  gl::SqliteStore store(o);
  for (int v = 1; v <= 40; ++v) store.SetInt("COINS", v);
  // The background checkpoint copies the log back without the game waiting on it.
  int copied = -1;
  for (int tries = 0; tries < 40 && copied < 40; ++tries) {
    ::usleep(50 * 1000);
    copied = InFileAlone(file, "COINS");
  }
  EXPECT_EQ(copied, 40);
}

}  // namespace
