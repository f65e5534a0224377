// The progress store on SQLite. Every SetInt is committed before it returns, so a
// killed process loses no write that returned. Reads come from a write-through
// cache. SQLite's own checkpoint would stall the frame that crosses its
// threshold, so it is off here: a background thread with its own connection runs
// passive checkpoints as the log grows, and Close() runs a full one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/store/progress_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gl {

struct SqliteStoreOptions {
  std::filesystem::path path;
  // Where the store's few messages go (a damaged file moved aside, a failed write).
  std::function<void(const std::string&)> report;
  // Log pages after which the background thread checkpoints.
  int checkpointPages = 256;
  bool checkpointThread = true;
  const char* vfs = nullptr;  // tests inject faults through their own VFS
};

class SqliteStore : public ProgressStore {
 public:
  explicit SqliteStore(SqliteStoreOptions options);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t GetInt(std::string_view key) override;
  void SetInt(std::string_view key, std::int32_t value) override;

  // Retries what is pending, runs a full checkpoint and closes. Safe to call twice.
  void Close();

  // Writes held in memory that did not reach the file yet.
  std::size_t pendingWrites() const { return pending_.size(); }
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
  bool OpenDatabase();
  void CloseDatabase();
  std::string Validate(const std::filesystem::path& file);
  void MoveAside(const std::string& reason);
  bool Flush();
  void Report(const std::string& message);
  void CheckpointLoop();
  static int OnWal(void* self, sqlite3*, const char*, int pages);

  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> cache_;
  std::map<std::string, std::int32_t, std::less<>> pending_;
  std::filesystem::path movedAside_;
  bool failing_ = false;  // a failure was reported and not yet followed by a success
  bool closed_ = false;

  std::thread checkpointer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<int> walPages_{0};    // pages in the log, as of the last commit
  std::atomic<int> walCopied_{0};   // of those, pages the checkpointer has copied
  std::atomic<bool> wakeAsked_{false};
  int UncopiedPages() const {
    return walPages_.load(std::memory_order_relaxed) - walCopied_.load(std::memory_order_relaxed);
  }
  std::atomic<bool> stop_{false};
};

}  // namespace gl
