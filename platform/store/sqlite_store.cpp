#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace gl {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::filesystem::path SqliteStore::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gravelock" / "progress.db";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / ".local" / "share" / "gravelock" / "progress.db";
}

SqliteStore::SqliteStore(SqliteStoreOptions options) : options_(std::move(options)) {
  if (!options_.report) options_.report = [](const std::string& m) { std::cerr << m << "\n"; };
  std::error_code ec;
  std::filesystem::create_directories(options_.path.parent_path(), ec);
  if (std::filesystem::exists(options_.path, ec)) {
    std::string reason = Validate(options_.path);
    if (!reason.empty()) MoveAside(reason);
  }
  if (OpenDatabase() && options_.checkpointThread) checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStore::~SqliteStore() { Close(); }

// Empty means the file is a sound progress store.
std::string SqliteStore::Validate(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, options_.vfs) != SQLITE_OK) {
    std::string m = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return m;
  }
  std::string reason;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db);
  } else {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) reason = sqlite3_errmsg(db);
    else if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok") reason = "integrity check failed";
  }
  sqlite3_finalize(st);
  if (reason.empty()) {
    // Exactly our one table, with our columns.
    st = nullptr;
    int tables = 0;
    bool ours = false;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        ++tables;
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const unsigned char* sql = sqlite3_column_text(st, 1);
        std::string text = sql ? reinterpret_cast<const char*>(sql) : "";
        if (name == "progress" && text.find("key TEXT PRIMARY KEY") != std::string::npos &&
            text.find("value INTEGER NOT NULL") != std::string::npos)
          ours = true;
      }
    }
    sqlite3_finalize(st);
    if (!ours || tables != 1) reason = tables == 0 ? "no progress table" : "not a progress store (other tables)";
  }
  sqlite3_close(db);
  return reason;
}

void SqliteStore::MoveAside(const std::string& reason) {
  namespace fs = std::filesystem;
  fs::path target;
  for (int n = 0;; ++n) {
    target = options_.path;
    target += ".damaged-" + Stamp() + (n ? "-" + std::to_string(n) : "");
    if (!fs::exists(target)) break;
  }
  std::error_code ec;
  fs::rename(options_.path, target, ec);
  if (ec) {
    Report("gravelock: " + options_.path.string() + " is not a valid progress store (" + reason +
           ") and could not be moved aside: " + ec.message());
    return;
  }
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = options_.path;
    from += side;
    fs::path to = target;
    to += side;
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
  movedAside_ = target;
  Report("gravelock: " + options_.path.string() + " is not a valid progress store (" + reason + "); moved it to " +
         target.string() + " and starting from a fresh one");
}

bool SqliteStore::OpenDatabase() {
  // Create the file ourselves so that it is the player's alone from the start.
  int fd = ::open(options_.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  if (sqlite3_open_v2(options_.path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs) != SQLITE_OK) {
    if (!failing_)
      Report("gravelock: cannot open the progress store " + options_.path.string() + ": " +
           (db_ ? sqlite3_errmsg(db_) : "out of memory") + "; progress is kept in memory only");
    failing_ = true;
    CloseDatabase();
    return false;
  }
  sqlite3_busy_timeout(db_, 200);
  bool ok = Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=NORMAL") &&
            Exec(db_, "PRAGMA wal_autocheckpoint=0") && Exec(db_, kSchema);
  if (ok) {
    sqlite3_stmt* st = nullptr;
    ok = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_int64 v = sqlite3_column_int64(st, 1);
      // Only an outside change can put a value outside 32 bits; read it as absent.
      cache_[key] = (v < INT32_MIN || v > INT32_MAX) ? 0 : static_cast<std::int32_t>(v);
    }
    sqlite3_finalize(st);
  }
  ok = ok && sqlite3_prepare_v3(db_,
                                "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
  if (!ok) {
    if (!failing_)
      Report("gravelock: cannot use the progress store " + options_.path.string() + ": " + sqlite3_errmsg(db_) +
           "; progress is kept in memory only");
    failing_ = true;
    CloseDatabase();
    return false;
  }
  sqlite3_wal_hook(db_, &SqliteStore::OnWal, this);
  return true;
}

void SqliteStore::CloseDatabase() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::int32_t SqliteStore::GetInt(std::string_view key) {
  auto it = cache_.find(key);
  return it == cache_.end() ? 0 : it->second;
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  if (closed_) return;
  auto it = cache_.find(key);
  if (it != cache_.end()) it->second = value;
  else cache_.emplace(std::string(key), value);
  pending_[std::string(key)] = value;
  Flush();
}

bool SqliteStore::Flush() {
  if (!db_ && !OpenDatabase()) return false;
  while (!pending_.empty()) {
    auto it = pending_.begin();
    sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, it->second);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
      if (!failing_)
        Report("gravelock: could not save progress to " + options_.path.string() + ": " + sqlite3_errstr(rc) +
               "; the game goes on and will try again");
      failing_ = true;
      return false;
    }
    pending_.erase(it);
  }
  if (failing_) Report("gravelock: progress saved to " + options_.path.string() + " again");
  failing_ = false;
  return true;
}

void SqliteStore::Report(const std::string& message) { options_.report(message); }

int SqliteStore::OnWal(void* self, sqlite3*, const char*, int pages) {
  auto* s = static_cast<SqliteStore*>(self);
  s->walPages_.store(pages, std::memory_order_relaxed);
  // A log that started over counts from nothing copied.
  if (pages < s->walCopied_.load(std::memory_order_relaxed)) s->walCopied_.store(0, std::memory_order_relaxed);
  // Wake the checkpointer once per threshold's worth of new pages, not on every write.
  if (s->UncopiedPages() >= s->options_.checkpointPages && !s->wakeAsked_.exchange(true)) s->wake_.notify_one();
  return SQLITE_OK;
}

void SqliteStore::CheckpointLoop() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(options_.path.c_str(), &db, SQLITE_OPEN_READWRITE, options_.vfs) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, 50);
  Exec(db, "PRAGMA wal_autocheckpoint=0");
  // A connection finds out that the file is in WAL mode only when it first
  // reads; until then every checkpoint it asks for is a no-op.
  Exec(db, "PRAGMA journal_mode=WAL");
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const bool full = wake_.wait_for(lock, std::chrono::milliseconds(500), [this] {
      return stop_ || UncopiedPages() >= options_.checkpointPages;
    });
    if (stop_) break;
    wakeAsked_.store(false);
    // A threshold's worth of new pages, or a quiet moment with anything left:
    // copying all of it lets the next write start the log over.
    if (!full && UncopiedPages() <= 0) continue;
    lock.unlock();
    // Passive: copies what it can without waiting on the game's writes. Pages
    // written meanwhile stay; a few quick rounds catch up with a short burst.
    for (int round = 0; round < 4 && !stop_; ++round) {
      int logPages = 0, done = 0;
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &done) != SQLITE_OK) break;
      walCopied_.store(done, std::memory_order_relaxed);
      if (done >= logPages) break;
    }
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(db);
}

void SqliteStore::Close() {
  if (closed_) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
  if (!pending_.empty()) Flush();
  if (!pending_.empty())
    Report("gravelock: " + std::to_string(pending_.size()) + " progress value(s) could not be saved to " +
           options_.path.string());
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  CloseDatabase();
  closed_ = true;
}

}  // namespace gl
