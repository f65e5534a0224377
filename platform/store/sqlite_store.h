// The progress store on SQLite. Its rules, all kept here:
//
// - Every SetInt is committed before it returns, so a killed process loses no
//   write that returned. A write that fails (full disk, read-only file) is held
//   and tried again with the next write and at Close. SetInts commits its
//   writes in one transaction: a kill or a failure leaves all of them or none,
//   and a failed batch is not held (the caller refuses what it was doing).
//   synchronous=NORMAL: a power loss may undo the last commits, each whole.
// - Reads come from a cache that shows what the file holds: a value enters it
//   only once its commit succeeded. Status() says when writes did not land.
// - One game holds a save at a time (an advisory flock on the file, held for
//   the session). A second game on it reads what it holds and plays from
//   memory ("memory"), writing nothing there.
// - A save of ours carries our application_id; saves made before it had one
//   are known by their table's exact shape and get it when next written.
// - At the default path the file is the game's: anything there that is not a
//   sound save (a damaged save, random bytes, another program's database, a
//   folder, a link to nothing) is moved aside to PATH.damaged-STAMP (renamed,
//   never opened for writing; a link is moved, not what it points to) and a
//   fresh save begins. Only the default folder is made.
// - At a path the user named, nothing is ever moved, replaced or deleted:
//     missing (in a folder that exists)  -> a fresh store is made there;
//     an empty file                      -> used as a fresh store (it holds nothing);
//     anything else that is not a sound save of ours (not a regular file, a
//       file that does not begin with SQLite's header, another program's
//       database, ours but damaged: cut short or padded against its header,
//       failing SQLite's integrity check, its "progress" table not exactly ours)
//                                        -> left as it is, this session plays
//                                           from memory.
// - Either way, a sound save on a disk that fails (I/O error, full disk, no
//   permission, read-only file or folder, locked) is kept untouched; the
//   session plays from what could be read ("readonly") or from memory.
//   Each of these says so once, through `report`. A save removed or replaced
//   while the game runs is told at Close, and the replacing file is not touched.
// - A stored value that is not a 32-bit integer (a real, text, a blob, null, a
//   wider integer; only an outside change makes one) reads as absent.
// - SQLite's own checkpoint would stall the frame that crosses its threshold, so
//   it is off: a background thread with its own connection runs passive
//   checkpoints as the log grows and in any quiet half second, and Close() runs
//   a full one. A read-only session leaves no -wal or -shm file that it made.
// - The first write into a log copied back whole starts it over, and SQLite
//   syncs the new log header in the thread that writes. So the checkpointer,
//   right after a checkpoint that copied everything, makes that write itself:
//   user_version set to what it is, which changes no value. It only tries the
//   lock and gives way if the game holds it (the checkpointer never makes the
//   game wait behind a wait of its own). The game's write cannot skip the lock
//   and still be committed before SetInt returns, so one that lands inside the
//   checkpointer's page and sync (a few ms, once per emptied log) naps until it
//   is free rather than fail or be held; lockWaits() counts those.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/store/progress_store.h"
#include "platform/web/compat/threads.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gl {

struct SqliteStoreOptions {
  std::filesystem::path path;
  // Where the store's few messages go (a damaged file moved aside, a failed write).
  std::function<void(const std::string&)> report;
  // Log pages after which the background thread checkpoints.
  int checkpointPages = 256;
  // Quiet time after which the background thread copies back whatever the log holds.
  int quietMilliseconds = 500;
  // Without one (the browser), the log is copied back by CheckpointNow() and at Close().
  bool checkpointThread = kThreadsCanStart;
  const char* vfs = nullptr;  // tests inject faults through their own VFS
  // The path is the game's own default save: its folder is made, and anything
  // there that is not a sound save is moved aside. A path the user named is
  // never moved, and its folder must exist.
  bool defaultPath = false;
};

class SqliteStore : public ProgressStore {
 public:
  explicit SqliteStore(SqliteStoreOptions options);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t GetInt(std::string_view key) override;
  std::string Status() const override;
  std::vector<KeyValue> Snapshot() const override;

  // For the kill trials: called inside each SetInts transaction, after its
  // writes and before its commit, so a kill can land between them.
  void SetInsideBatchHook(std::function<void()> hook) { insideBatch_ = std::move(hook); }
  // Another game held the save when this one opened it.
  bool heldElsewhere() const { return heldElsewhere_; }

  // Retries what is pending, runs a full checkpoint and closes. Safe to call twice.
  void Close();
  // Where there is no checkpoint thread (the browser): copies the whole log
  // into the file and empties it, on the caller's thread, between writes.
  // False when there is no log of ours to copy or it could not be done.
  bool CheckpointNow();

  // Where this session's progress goes.
  enum class Mode { kFile, kReadOnly, kMemory };
  Mode mode() const { return mode_; }
  // Writes held in memory that did not reach the file yet.
  std::size_t pendingWrites() const { return pending_.size(); }
  // SetInt calls whose value did not reach the file when they were made.
  int writeFailures() const { return writeFailures_; }
  // SetInt calls that met the log's lock held (by the checkpointer starting the
  // log over, or by another program) and waited for it.
  int lockWaits() const { return lockWaits_; }
  // Times the checkpointer started the log over itself after copying it all.
  int logRestarts() const { return logRestarts_.load(); }
  // The one line said at open when the session is not on a sound file; empty otherwise.
  const std::string& openProblem() const { return openProblem_; }
  // Where a damaged file was moved, if one was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  const std::filesystem::path& path() const { return options_.path; }

  // The default file: $XDG_DATA_HOME/gravelock/progress.db, else ~/.local/share/gravelock/progress.db.
  static std::filesystem::path DefaultPath();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Values = std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>>;
  struct Verdict;

  void Open();
  void OpenExisting(bool isLink);
  void OpenFresh();
  void StartOn(bool made);
  void NotSound(const std::string& why, const std::string& named);
  bool TakeLock(int fd);
  void ReadAlongside();
  void ReleaseLock();
  Verdict Inspect(bool writable);
  bool StartUsing();
  bool StillAtPath(bool* removed = nullptr) const;
  void PlayFromMemory(const std::string& message, Mode mode = Mode::kMemory);
  bool MoveAside(const std::string& reason);
  void CloseDatabase();
  void RemoveSideFilesWeMade();
  void Put(std::string_view key, std::int32_t value) override;
  bool PutAll(const std::vector<KeyValue>& writes) override;
  bool Write(std::string_view key, std::int32_t value);
  bool Flush();
  void WriteFailed(int rc, bool held = true);
  void Report(const std::string& message);
  void CheckpointLoop(sqlite3* db);
  static int OnWal(void* self, sqlite3*, const char*, int pages);
  static int OnBusy(void* self, int count);
  void StartLogOver(sqlite3* db);

  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Values cache_;
  std::map<std::string, std::int32_t, std::less<>> pending_;
  std::filesystem::path movedAside_;
  std::string openProblem_;
  Mode mode_ = Mode::kFile;
  int writeFailures_ = 0;
  int lockWaits_ = 0;
  std::chrono::steady_clock::time_point busySince_;  // the game's write met the lock then
  int lastRc_ = 0;  // of the last write
  bool failing_ = false;      // writes are failing now
  bool toldFailing_ = false;  // the player was told once; a disk that comes and goes is not told again
  bool toldBack_ = false;     // ...nor is its coming back
  bool closed_ = false;
  int lockFd_ = -1;  // holds the save's flock; closed only after SQLite's connections
  bool heldElsewhere_ = false;
  std::function<void()> insideBatch_;
  unsigned long long dev_ = 0, ino_ = 0;  // the file the game's connection has open
  unsigned long long walIno_ = 0, shmIno_ = 0;  // and its log and index
  bool hadWal_ = false, hadShm_ = false;  // side files there before we opened

  std::thread checkpointer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<int> walPages_{0};    // pages in the log, as of the last commit
  std::atomic<int> walCopied_{0};   // of those, pages the checkpointer has copied
  std::atomic<bool> wakeAsked_{false};
  std::atomic<int> logRestarts_{0};
  int restartPages_ = 0;  // the checkpointer's own: log pages after its last commit
  int UncopiedPages() const {
    return walPages_.load(std::memory_order_relaxed) - walCopied_.load(std::memory_order_relaxed);
  }
  std::atomic<bool> stop_{false};
  bool abandoned_ = false;  // under mutex_: the save was moved away, the thread leaves it as it is
};

}  // namespace gl
