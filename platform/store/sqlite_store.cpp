// The progress store on SQLite; its rules are listed at the top of sqlite_store.h.
// The easy one to break: only a file that opens and reads as something other
// than our store is damaged. A disk that fails (full, read-only, no permission,
// locked) says nothing about the file, so the file is kept as it is.
#include "platform/store/sqlite_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <vector>

#include "platform/store/run_history.h"
#include "platform/web/compat/rename_no_replace.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";
// Our mark in the database header: "GrvL".
constexpr std::int32_t kApplicationId = 0x4772764C;
constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// What the file says about itself, against what the disk or the system says.
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::string Column(sqlite3_stmt* st, int col) {
  const unsigned char* p = sqlite3_column_text(st, col);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : "";
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether a CREATE statement uses the keyword, outside quotes and comments.
bool HasKeyword(const std::string& sql, std::string_view word) {
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::size_t end = sql.find(close, i + 1);
      i = end == std::string::npos ? sql.size() : end + 1;
    } else if (sql.compare(i, 2, "--") == 0) {
      std::size_t end = sql.find('\n', i);
      i = end == std::string::npos ? sql.size() : end + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      std::size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos ? sql.size() : end + 2;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' || sql[end] == '$')) ++end;
      if (SameWord(std::string_view(sql).substr(i, end - i), word)) return true;
      i = end;
    } else {
      ++i;
    }
  }
  return false;
}

std::string Join(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += between;
    out += p;
  }
  return out;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

bool Present(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

off_t SizeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_size : -1;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a fifo";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The first bytes of the file and its size, read without SQLite.
struct Head {
  int error = 0;  // errno of a failed open or read
  std::size_t got = 0;
  unsigned char bytes[100] = {};
  off_t size = 0;
  bool IsSqlite() const { return got >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0; }
};

Head ReadHead(const fs::path& file) {
  Head h;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    h.error = errno;
    return h;
  }
  struct stat st {};
  ::fstat(fd, &st);
  h.size = st.st_size;
  ssize_t n = ::pread(fd, h.bytes, sizeof h.bytes, 0);
  if (n < 0) h.error = errno;
  else h.got = static_cast<std::size_t>(n);
  ::close(fd);
  return h;
}

// A whole store is a whole number of pages, at least as many as its header
// counts. A cut-short file can still pass SQLite's integrity check, with the
// last key's value read from the missing bytes as zeros. While the log holds
// frames the file may lag behind its header, so only the page size is checked.
std::string CheckSize(const Head& h, bool logHasFrames) {
  if (h.got < sizeof h.bytes) return "cut short: " + std::to_string(h.size) + " bytes, less than a database header";
  std::uint32_t pageSize = (std::uint32_t{h.bytes[16]} << 8) | h.bytes[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return "its header gives a page size of " + std::to_string(pageSize);
  const auto size = static_cast<std::uint64_t>(h.size);
  if (size % pageSize != 0)
    return "cut short or padded: " + std::to_string(size) + " bytes is not a whole number of " + std::to_string(pageSize) +
           "-byte pages";
  const std::uint32_t pages = BigEndian32(h.bytes + 28);
  const bool countValid = pages != 0 && BigEndian32(h.bytes + 24) == BigEndian32(h.bytes + 92);
  if (!logHasFrames && countValid && size < std::uint64_t{pages} * pageSize)
    return "cut short: its header counts " + std::to_string(pages) + " pages but it holds " + std::to_string(size / pageSize);
  return "";
}

// Empty when the file's only table is ours, exactly; else what differs.
// `others` gets the names of tables that are not "progress".
// `nothing` is set when the file holds no table, index or trigger at all.
int CheckSchema(sqlite3* db, std::vector<std::string>& others, std::vector<std::string>& history,
                std::vector<std::string>& differs, bool& nothing) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &st, nullptr);
  bool found = false;
  std::string sql;
  nothing = true;
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    nothing = false;
    const std::string type = Column(st, 0), name = Column(st, 1);
    if (type == "table" && name == "progress") {
      found = true;
      sql = Column(st, 2);
    } else if (type == "table" && IsRunHistoryTable(name)) {
      history.push_back(name);  // the run history beside the progress, ours only with our mark
    } else if (type == "table") {
      others.push_back(name);
    } else {
      differs.push_back("it also holds " + type + " " + name);
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return sqlite3_extended_errcode(db);
  if (!others.empty()) return SQLITE_OK;
  if (!found) {
    differs.insert(differs.begin(), "it holds no progress table");
    return SQLITE_OK;
  }

  auto rows = [&](const char* pragma, auto&& each) {
    sqlite3_stmt* q = nullptr;
    int r = sqlite3_prepare_v2(db, pragma, -1, &q, nullptr);
    if (r == SQLITE_OK)
      while ((r = sqlite3_step(q)) == SQLITE_ROW) each(q);
    sqlite3_finalize(q);
    return r == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  };
  std::string pkIndex;
  rc = rows("PRAGMA table_list(progress)", [&](sqlite3_stmt* q) {
    if (Column(q, 0) != "main") return;
    if (sqlite3_column_int(q, 4) != 1) differs.push_back("it is not WITHOUT ROWID");
    if (sqlite3_column_int(q, 5) != 0) differs.push_back("it is STRICT");
  });
  if (rc != SQLITE_OK) return rc;
  struct Want {
    const char* name;
    const char* type;
    int pk;
  };
  const Want want[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
  int columns = 0;
  rc = rows("PRAGMA table_xinfo(progress)", [&](sqlite3_stmt* q) {
    const int n = columns++;
    const std::string name = Column(q, 1), type = Column(q, 2);
    if (n >= 2) {
      differs.push_back("it has an extra column " + name);
      return;
    }
    const Want& w = want[n];
    if (!SameWord(name, w.name)) differs.push_back("column " + std::to_string(n + 1) + " is " + name + ", not " + w.name);
    if (!SameWord(type, w.type)) differs.push_back("column " + name + " is " + (type.empty() ? "untyped" : type) + ", not " + w.type);
    if (n == 1 && sqlite3_column_int(q, 3) != 1) differs.push_back("column value is not NOT NULL");
    if (sqlite3_column_type(q, 4) != SQLITE_NULL) differs.push_back("column " + name + " has a default");
    if (sqlite3_column_int(q, 5) != w.pk)
      differs.push_back(w.pk ? "column " + name + " is not the primary key" : "column " + name + " is part of the primary key");
    if (sqlite3_column_int(q, 6) != 0) differs.push_back("column " + name + " is generated or hidden");
  });
  if (rc != SQLITE_OK) return rc;
  if (columns < 2) differs.push_back("it has " + std::to_string(columns) + " column(s), not key and value");
  rc = rows("PRAGMA index_list(progress)", [&](sqlite3_stmt* q) {
    const std::string origin = Column(q, 3);
    if (origin == "pk") pkIndex = Column(q, 1);
    else if (origin == "u") differs.push_back("it has a UNIQUE constraint");
  });
  if (rc != SQLITE_OK) return rc;
  if (!pkIndex.empty()) {
    const std::string pragma = "PRAGMA index_xinfo(\"" + pkIndex + "\")";
    rc = rows(pragma.c_str(), [&](sqlite3_stmt* q) {
      if (sqlite3_column_int(q, 5) == 1 && Column(q, 4) != "BINARY") differs.push_back("its key collates " + Column(q, 4));
    });
    if (rc != SQLITE_OK) return rc;
  }
  rc = rows("PRAGMA foreign_key_list(progress)", [&](sqlite3_stmt*) { differs.push_back("it references another table"); });
  if (rc != SQLITE_OK) return rc;
  if (HasKeyword(sql, "CHECK")) differs.push_back("it has a CHECK constraint");
  if (HasKeyword(sql, "COLLATE") && std::none_of(differs.begin(), differs.end(), [](const std::string& d) {
        return d.find("collates") != std::string::npos;
      }))
    differs.push_back("it has a COLLATE clause");
  return SQLITE_OK;
}

// A pragma's integer; `ok` false when it could not be read.
std::int64_t PragmaInt(sqlite3* db, const char* pragma, bool& ok) {
  sqlite3_stmt* st = nullptr;
  ok = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  const std::int64_t v = ok ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  return v;
}

}  // namespace

// What a look at an existing file found.
struct SqliteStore::Verdict {
  enum Kind { kSound, kNotOurs, kDamaged, kTrouble } kind = kSound;
  std::string why;
  Values values;
  bool readOnly = false;  // SQLite could only open it for reading
};

std::filesystem::path SqliteStore::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gravelock" / "progress.db";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / ".local" / "share" / "gravelock" / "progress.db";
}

SqliteStore::SqliteStore(SqliteStoreOptions options) : options_(std::move(options)) {
  if (!options_.report) options_.report = [](const std::string& m) { std::cerr << m << "\n"; };
  Open();
  if (mode_ != Mode::kFile || !options_.checkpointThread) return;
  // Opened here, not in the thread, so both connections surely have the same
  // file open even if the player moves it right away.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(options_.path.c_str(), &db, SQLITE_OPEN_READWRITE, options_.vfs) != SQLITE_OK || !StillAtPath()) {
    sqlite3_close(db);
    return;
  }
  checkpointer_ = std::thread([this, db] { CheckpointLoop(db); });
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Open() {
  const std::string name = options_.path.string();
  std::error_code ec;
  const fs::path folder = options_.path.parent_path();
  // Only the game's own folder is made: a named path with a typo in it must not
  // start an empty save somewhere the player never looks.
  if (options_.defaultPath && !folder.empty()) fs::create_directories(folder, ec);
  struct stat link {};
  if (::lstat(options_.path.c_str(), &link) != 0) {
    const int err = errno;
    if (err == ENOENT && !folder.empty() && !fs::exists(folder, ec))
      return PlayFromMemory("gravelock: cannot use " + name + " for the progress store: there is no folder " + folder.string() +
                            "; progress is kept in memory only");
    if (err == ENOENT) return OpenFresh();
    return PlayFromMemory("gravelock: cannot use " + name + " for the progress store: " + std::strerror(err) +
                          "; progress is kept in memory only");
  }
  const bool isLink = S_ISLNK(link.st_mode);
  struct stat st = link;
  if (isLink && ::stat(options_.path.c_str(), &st) != 0)
    return NotSound(std::string("a link to nothing (") + std::strerror(errno) + ")",
                    "gravelock: " + name + " is a link to nothing (" + std::strerror(errno) + "), not a progress store");
  if (!S_ISREG(st.st_mode))
    return NotSound(std::string(KindOf(st.st_mode)) + (isLink ? " (through a link)" : ""),
                    "gravelock: " + name + " is " + KindOf(st.st_mode) + (isLink ? " (through a link)" : "") +
                        ", not a progress store");
  OpenExisting(isLink);
}

// Something at the path that is not a sound save of ours. At the default path
// it is moved aside and a fresh save begins; at a named one it is left alone.
void SqliteStore::NotSound(const std::string& why, const std::string& named) {
  if (!options_.defaultPath) return PlayFromMemory(named + "; left it as it is, progress is kept in memory only");
  if (MoveAside(why)) OpenFresh();
}

// One game on a save at a time. False when another holds it; a file system
// without locks lets the game go on unlocked.
bool SqliteStore::TakeLock(int fd) {
  lockFd_ = fd;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

void SqliteStore::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

// Another game holds the save: read what it holds, write nothing, leave no file behind.
void SqliteStore::ReadAlongside() {
  const std::string name = options_.path.string();
  ReleaseLock();
  heldElsewhere_ = true;
  hadWal_ = Present(WithSuffix(options_.path, "-wal"));
  hadShm_ = Present(WithSuffix(options_.path, "-shm"));
  Verdict r = Inspect(false);
  CloseDatabase();
  RemoveSideFilesWeMade();
  if (r.kind == Verdict::kSound) cache_ = std::move(r.values);
  PlayFromMemory("gravelock: another game has " + name + " open; this one plays from " +
                 (r.kind == Verdict::kSound ? "a copy of its progress" : "a fresh start") +
                 " and saves nothing (store=memory)");
}

void SqliteStore::OpenExisting(bool isLink) {
  const std::string name = options_.path.string();
  if (int fd = ::open(options_.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0 && !TakeLock(fd))
    return ReadAlongside();
  const Head head = ReadHead(options_.path);
  if (head.error)
    return PlayFromMemory("gravelock: cannot read the progress store " + name + ": " + std::strerror(head.error) +
                          "; left it as it is, progress is kept in memory only");
  Verdict v;
  if (head.size == 0) {
    // Nothing in it to lose: a named empty file becomes the save.
    if (!options_.defaultPath) return StartOn(false);
    v.kind = Verdict::kDamaged;
    v.why = "an empty file";
  } else if (!head.IsSqlite()) {
    return NotSound("not an SQLite database", "gravelock: " + name + " is not a progress store (not an SQLite database)");
  } else {
    hadWal_ = Present(WithSuffix(options_.path, "-wal"));
    hadShm_ = Present(WithSuffix(options_.path, "-shm"));
    v.why = CheckSize(head, SizeOf(WithSuffix(options_.path, "-wal")) > 0);
    if (!v.why.empty()) v.kind = Verdict::kDamaged;
  }
  if (v.kind == Verdict::kSound) {
    v = Inspect(true);
    if (v.kind == Verdict::kSound && !v.readOnly) {
      cache_ = std::move(v.values);
      if (StartUsing()) return;
      const std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
      CloseDatabase();
      RemoveSideFilesWeMade();
      return PlayFromMemory("gravelock: cannot write to the progress store " + name + " (" + why +
                                "); left it as it is, playing from what it holds; this session's progress is not saved",
                            Mode::kReadOnly);
    }
    CloseDatabase();
    RemoveSideFilesWeMade();
    if (v.kind == Verdict::kSound || v.kind == Verdict::kTrouble) {
      // Read-only, or the disk failed: one more look that writes nothing at all.
      const std::string first = v.readOnly ? "the file is read-only" : v.why;
      Verdict r = Inspect(false);
      CloseDatabase();
      RemoveSideFilesWeMade();
      if (r.kind == Verdict::kSound) {
        cache_ = std::move(r.values);
        return PlayFromMemory("gravelock: cannot write to the progress store " + name + " (" + first +
                                  "); left it as it is, playing from what it holds; this session's progress is not saved",
                              Mode::kReadOnly);
      }
      if (r.kind == Verdict::kTrouble)
        return PlayFromMemory("gravelock: cannot read the progress store " + name + " (" + first +
                              "); left it as it is, progress is kept in memory only");
      v = std::move(r);
    }
  }
  if (v.kind == Verdict::kNotOurs)
    return NotSound(v.why, "gravelock: " + name + " is not a progress store (" + v.why + ")");
  NotSound(v.why, "gravelock: " + name + " is a damaged progress store (" + v.why + ")" + (isLink ? ", behind a link" : ""));
}

// A look at an existing file that changes nothing in it: query-only, no
// checkpoint at close, and with `writable` false not even a lock or a side file.
SqliteStore::Verdict SqliteStore::Inspect(bool writable) {
  Verdict v;
  auto failed = [&](int rc) {
    v.kind = IsDamage(rc) ? Verdict::kDamaged : Verdict::kTrouble;
    v.why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return v;
  };
  int rc;
  if (writable) {
    rc = sqlite3_open_v2(options_.path.c_str(), &db_, SQLITE_OPEN_READWRITE, options_.vfs);
  } else {
    // With no log beside it the file alone is the store, and it can be read as
    // it lies, with no -wal or -shm to make; else SQLite must read the log too.
    const bool log = SizeOf(WithSuffix(options_.path, "-wal")) > 0;
    // '?', '#' and '%' in a folder name would end or change the path part of a URI.
    std::string safe;
    for (char c : std::string(options_.path.c_str())) {
      if (c == '?') safe += "%3f";
      else if (c == '#') safe += "%23";
      else if (c == '%') safe += "%25";
      else safe += c;
    }
    const std::string target = "file:" + safe + (log ? "" : "?immutable=1");
    rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options_.vfs);
  }
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  v.readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (writable && v.readOnly) return v;  // the caller looks again without writing
  sqlite3_busy_timeout(db_, 200);
  Exec(db_, "PRAGMA query_only=1");

  std::vector<std::string> others, history, differs;
  bool nothing = false;
  rc = CheckSchema(db_, others, history, differs, nothing);
  if (rc != SQLITE_OK) return failed(rc);
  bool read = false;
  const std::int64_t appId = PragmaInt(db_, "PRAGMA application_id", read);
  if (!read) return failed(sqlite3_extended_errcode(db_));
  const std::int64_t userVersion = PragmaInt(db_, "PRAGMA user_version", read);
  if (!read) return failed(sqlite3_extended_errcode(db_));
  if (appId != 0 && appId != kApplicationId) {
    v.kind = Verdict::kNotOurs;
    v.why = "it belongs to another program (application id " + std::to_string(appId) + ")";
    return v;
  }
  if (appId != kApplicationId) others.insert(others.end(), history.begin(), history.end());
  if (!others.empty()) {
    v.kind = Verdict::kNotOurs;
    v.why = "it holds other tables: " + Join(others, ", ");
    return v;
  }
  // A database with nothing in it at all is one whose first commit never
  // happened (the game stopped as it made the file): an empty save.
  if (nothing && userVersion == 0) return v;
  if (!differs.empty()) {
    // Only our mark makes a table of another shape a damaged save of ours;
    // without it, a table that happens to be called "progress" is someone else's.
    v.kind = appId == kApplicationId ? Verdict::kDamaged : Verdict::kNotOurs;
    v.why = "its progress table is not ours: " + Join(differs, "; ");
    return v;
  }

  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    std::string verdict = Column(st, 0);
    sqlite3_finalize(st);
    // A fault in the run history alone is the history's to move aside; the progress stays.
    if (verdict != "ok" && !history.empty() &&
        sqlite3_prepare_v2(db_, "PRAGMA integrity_check(progress)", -1, &st, nullptr) == SQLITE_OK) {
      if (sqlite3_step(st) == SQLITE_ROW && Column(st, 0) == "ok") verdict = "ok";
      sqlite3_finalize(st);
    }
    if (verdict != "ok") {
      v.kind = Verdict::kDamaged;
      v.why = "SQLite's integrity check says: " + verdict;
      return v;
    }
  } else {
    sqlite3_finalize(st);
    return failed(sqlite3_extended_errcode(db_));
  }

  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &st, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Only an outside change can store a key that is not text or a value that is
    // not a 32-bit integer; such a key reads as absent.
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) continue;
    const sqlite3_int64 value = sqlite3_column_int64(st, 1);
    if (value < INT32_MIN || value > INT32_MAX) continue;
    v.values[Column(st, 0)] = static_cast<std::int32_t>(value);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return failed(sqlite3_extended_errcode(db_));
  return v;
}

// Turns the open connection into the game's: WAL, our checkpoints, the one statement.
bool SqliteStore::StartUsing() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_handler(db_, &SqliteStore::OnBusy, this);
  bool ok = Exec(db_, "PRAGMA query_only=0");
  // A journal mode that cannot change comes back unchanged, not as an error.
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK &&
       sqlite3_step(st) == SQLITE_ROW && Column(st, 0) == "wal";
  sqlite3_finalize(st);
  ok = ok && Exec(db_, "PRAGMA synchronous=NORMAL") && Exec(db_, "PRAGMA wal_autocheckpoint=0") && Exec(db_, kSchema);
  // Our mark, so a table that happens to share our table's name is never taken for a save.
  bool read = false;
  if (ok && PragmaInt(db_, "PRAGMA application_id", read) != kApplicationId)
    ok = read && Exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  ok = ok &&
       sqlite3_prepare_v3(db_,
                          "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
  if (!ok) return false;
  sqlite3_wal_hook(db_, &SqliteStore::OnWal, this);
  mode_ = Mode::kFile;
  struct stat file {};
  if (::stat(options_.path.c_str(), &file) == 0) dev_ = file.st_dev, ino_ = file.st_ino;
  if (::stat(WithSuffix(options_.path, "-wal").c_str(), &file) == 0) walIno_ = file.st_ino;
  if (::stat(WithSuffix(options_.path, "-shm").c_str(), &file) == 0) shmIno_ = file.st_ino;
  return true;
}

// Whether the path still names the file the game has open: the player may
// remove or replace the save while the game runs.
bool SqliteStore::StillAtPath(bool* removed) const {
  struct stat st {};
  const bool there = ::stat(options_.path.c_str(), &st) == 0;
  if (removed) *removed = !there && errno == ENOENT;
  return there && st.st_dev == dev_ && st.st_ino == ino_;
}

void SqliteStore::OpenFresh() {
  const std::string name = options_.path.string();
  hadWal_ = Present(WithSuffix(options_.path, "-wal"));
  hadShm_ = Present(WithSuffix(options_.path, "-shm"));
  // Create the file ourselves so that it is the player's alone from the start.
  int fd = ::open(options_.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST)
    return PlayFromMemory("gravelock: cannot create the progress store " + name + ": " + std::strerror(errno) +
                          "; progress is kept in memory only");
  const bool made = fd >= 0;
  if (made) ::fchmod(fd, 0600);
  // Another game that began at the same moment made it first: take it as it is.
  if (!made) return OpenExisting(false);
  if (!TakeLock(fd)) return ReadAlongside();
  StartOn(true);
}

// Opens the file at the path, new (`made`) or empty, as the game's store.
void SqliteStore::StartOn(bool made) {
  const std::string name = options_.path.string();
  if (lockFd_ < 0)
    if (int fd = ::open(options_.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0 && !TakeLock(fd))
      return ReadAlongside();
  hadWal_ = Present(WithSuffix(options_.path, "-wal"));
  hadShm_ = Present(WithSuffix(options_.path, "-shm"));
  int rc = sqlite3_open_v2(options_.path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
  if (rc == SQLITE_OK && StartUsing()) return;
  const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  CloseDatabase();
  RemoveSideFilesWeMade();
  if (made && SizeOf(options_.path) == 0) ::unlink(options_.path.c_str());  // ours, and nothing in it
  PlayFromMemory("gravelock: cannot use the progress store " + name + ": " + why + "; progress is kept in memory only");
}

void SqliteStore::PlayFromMemory(const std::string& message, Mode mode) {
  // A session that writes nothing holds nothing; closing the lock's descriptor
  // while SQLite has the file open would drop SQLite's own locks, so not then.
  if (!db_) ReleaseLock();
  mode_ = mode;
  openProblem_ = message;
  Report(message);
}

bool SqliteStore::MoveAside(const std::string& reason) {
  const std::string name = options_.path.string();
  fs::path target;
  int rc = -1;
  for (int n = 0; n < 100; ++n) {
    std::string suffix = ".damaged-";
    suffix += Stamp();
    if (n) {
      suffix += '-';
      suffix += std::to_string(n);
    }
    target = WithSuffix(options_.path, suffix.c_str());
    // Never over an existing file, even one that appears meanwhile.
    rc = RenameNoReplace(options_.path.c_str(), target.c_str());
    if (rc == 0 || errno != EEXIST) break;
  }
  // The lock went with the file; the fresh save takes its own.
  ReleaseLock();
  if (rc != 0) {
    PlayFromMemory("gravelock: " + name + " is not a valid progress store (" + reason +
                   ") and could not be moved aside: " + std::strerror(errno) + "; progress is kept in memory only");
    return false;
  }
  movedAside_ = target;
  // The log and its index belong to the damaged file; a fresh store must not inherit them.
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(options_.path, side);
    if (Present(from) && RenameNoReplace(from.c_str(), WithSuffix(target, side).c_str()) != 0) {
      PlayFromMemory("gravelock: " + name + " is not a valid progress store (" + reason + "); moved it to " +
                     target.string() + " but not its " + side + " file (" + std::strerror(errno) +
                     "); progress is kept in memory only");
      return false;
    }
  }
  Report("gravelock: " + name + " is not a valid progress store (" + reason + "); moved it to " + target.string() +
         " and starting from a fresh one");
  return true;
}

void SqliteStore::CloseDatabase() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// After a look that did not become the game's connection, once it is closed:
// an empty log and an index that were not there before are ours to take away.
void SqliteStore::RemoveSideFilesWeMade() {
  const fs::path wal = WithSuffix(options_.path, "-wal"), shm = WithSuffix(options_.path, "-shm");
  if (!hadWal_ && SizeOf(wal) == 0) ::unlink(wal.c_str());
  if (!hadShm_) ::unlink(shm.c_str());
}

std::int32_t SqliteStore::GetInt(std::string_view key) {
  auto it = cache_.find(key);
  return it == cache_.end() ? 0 : it->second;
}

std::vector<KeyValue> SqliteStore::Snapshot() const {
  // The cache is what reads see, so this is what GetInt would answer key by key.
  std::vector<KeyValue> out;
  for (const auto& [key, value] : cache_) out.push_back({key, value});
  std::sort(out.begin(), out.end(), [](const KeyValue& a, const KeyValue& b) { return a.key < b.key; });
  return out;
}

std::string SqliteStore::Status() const {
  switch (mode_) {
    case Mode::kMemory: return "memory";
    case Mode::kReadOnly: return "readonly";
    case Mode::kFile: break;
  }
  if (!StillAtPath()) return "memory";  // whatever is written now is in no file the player has
  if (!writeFailures_) return "ok";
  std::string status = "failed-writes=";
  status += std::to_string(writeFailures_);
  return status;
}

void SqliteStore::Put(std::string_view key, std::int32_t value) {
  if (closed_) return;
  auto hold = [&] {
    if (auto it = pending_.find(key); it != pending_.end()) it->second = value;
    else pending_.emplace(std::string(key), value);
  };
  if (mode_ != Mode::kFile) {
    // The session plays on from memory; nothing of it reaches the file.
    if (auto it = cache_.find(key); it != cache_.end()) it->second = value;
    else cache_.emplace(std::string(key), value);
    hold();
    return;
  }
  if (pending_.empty()) {
    if (Write(key, value)) return;
    hold();
    ++writeFailures_;
    WriteFailed(lastRc_);
    return;
  }
  hold();
  if (!Flush()) ++writeFailures_;
}

bool SqliteStore::PutAll(const std::vector<KeyValue>& writes) {
  if (closed_) return false;
  if (mode_ != Mode::kFile) {
    for (const auto& w : writes) Put(w.key, w.value);
    return true;
  }
  // Held writes go first, so the batch never lands under an older value.
  if (!pending_.empty() && !Flush()) return false;
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  for (std::size_t i = 0; ok && i < writes.size(); ++i) {
    sqlite3_bind_text(upsert_, 1, writes[i].key.data(), static_cast<int>(writes[i].key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, writes[i].value);
    ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (ok && insideBatch_) insideBatch_();
  ok = ok && Exec(db_, "COMMIT");
  if (!ok) {
    lastRc_ = sqlite3_extended_errcode(db_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    WriteFailed(lastRc_, false);
    return false;
  }
  for (const auto& w : writes) {
    if (auto it = cache_.find(w.key); it != cache_.end()) it->second = w.value;
    else cache_.emplace(w.key, w.value);
  }
  return true;
}

// One committed upsert; the cache learns the value only once it is in the file.
bool SqliteStore::Write(std::string_view key, std::int32_t value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  lastRc_ = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (lastRc_ != SQLITE_DONE) return false;
  if (auto it = cache_.find(key); it != cache_.end()) it->second = value;
  else cache_.emplace(std::string(key), value);
  return true;
}

bool SqliteStore::Flush() {
  while (!pending_.empty()) {
    auto it = pending_.begin();
    if (!Write(it->first, it->second)) {
      WriteFailed(lastRc_);
      return false;
    }
    pending_.erase(it);
  }
  if (failing_ && !toldBack_) {
    Report("gravelock: progress saved to " + options_.path.string() + " again");
    toldBack_ = true;
  }
  failing_ = false;
  return true;
}

void SqliteStore::WriteFailed(int rc, bool held) {
  if (!toldFailing_)
    Report("gravelock: could not save progress to " + options_.path.string() + ": " + sqlite3_errstr(rc) +
           (held ? "; the game goes on and will try again" : "; the game goes on without it"));
  toldFailing_ = failing_ = true;
}

void SqliteStore::Report(const std::string& message) { options_.report(message); }

// The game's write met the log's lock: another program, or the checkpointer
// starting the log over (one page and one sync). Short naps, so the write goes
// on as soon as the lock is free rather than after SQLite's millisecond steps;
// given up after 200 ms, and the write is held like one on a failing disk.
int SqliteStore::OnBusy(void* self, int count) {
  auto* s = static_cast<SqliteStore*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) {
    ++s->lockWaits_;
    s->busySince_ = now;
  } else if (now - s->busySince_ >= std::chrono::milliseconds(200)) {
    return 0;
  }
  ::usleep(100);
  return 1;
}

int SqliteStore::OnWal(void* self, sqlite3*, const char*, int pages) {
  auto* s = static_cast<SqliteStore*>(self);
  s->walPages_.store(pages, std::memory_order_relaxed);
  // A log that started over counts from nothing copied.
  if (pages < s->walCopied_.load(std::memory_order_relaxed)) s->walCopied_.store(0, std::memory_order_relaxed);
  // Wake the checkpointer once per threshold's worth of new pages, not on every write.
  if (s->UncopiedPages() >= s->options_.checkpointPages && !s->wakeAsked_.exchange(true)) s->wake_.notify_one();
  return SQLITE_OK;
}

// After a checkpoint that copied the whole log: one write that changes nothing
// (the file's user_version set to what it is) starts the log over here, so
// SQLite's sync of the new log header is this thread's, not the next SetInt's.
// It only tries the lock: if the game is writing, it gives way and the game's
// write appends or starts over as it would have.
void SqliteStore::StartLogOver(sqlite3* db) {
  if (!StillAtPath()) return;  // a save moved away is left as it is
  const int seen = walPages_.load();
  if (!Exec(db, "BEGIN IMMEDIATE")) return;
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  const std::string same = ok ? "PRAGMA user_version = " + std::to_string(sqlite3_column_int(st, 0)) : "";
  sqlite3_finalize(st);
  ok = ok && Exec(db, same.c_str());
  restartPages_ = 0;
  if (!ok || !Exec(db, "COMMIT")) {
    Exec(db, "ROLLBACK");
    return;
  }
  if (restartPages_ != 1) return;  // the game wrote meanwhile: our page went after its
  logRestarts_.fetch_add(1);
  // Our own page needs no checkpoint of its own; the game's next write does.
  int expect = seen;
  if (walPages_.compare_exchange_strong(expect, 1)) walCopied_.store(1);
}

void SqliteStore::CheckpointLoop(sqlite3* db) {
  sqlite3_busy_timeout(db, 50);
  Exec(db, "PRAGMA wal_autocheckpoint=0");
  // As the game's connection: a commit syncs only a new log header, so starting
  // the log over costs this thread one sync.
  Exec(db, "PRAGMA synchronous=NORMAL");
  sqlite3_wal_hook(
      db, [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteStore*>(self)->restartPages_ = pages;
        return SQLITE_OK;
      },
      this);
  // A connection finds out that the file is in WAL mode only when it first
  // reads; until then every checkpoint it asks for is a no-op.
  Exec(db, "PRAGMA journal_mode=WAL");
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const bool full = wake_.wait_for(lock, std::chrono::milliseconds(options_.quietMilliseconds), [this] {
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
    bool emptied = false;
    for (int round = 0; round < 4 && !stop_; ++round) {
      int logPages = 0, done = 0;
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &done) != SQLITE_OK) break;
      walCopied_.store(done, std::memory_order_relaxed);
      emptied = logPages > 0 && done >= logPages;
      if (done >= logPages) break;
    }
    if (emptied && !stop_) {
      // Never waits on the game's lock: it tries once and gives way.
      sqlite3_busy_timeout(db, 0);
      StartLogOver(db);
      sqlite3_busy_timeout(db, 50);
    }
    lock.lock();
  }
  lock.unlock();
  if (abandoned_) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

void SqliteStore::Close() {
  if (closed_) return;
  // A save removed or replaced while the game ran: whatever is at the path now
  // is someone else's. No checkpoint goes into it, nothing of its own is deleted.
  bool removed = false;
  const bool moved = mode_ == Mode::kFile && db_ && !StillAtPath(&removed);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    abandoned_ = moved;
  }
  wake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
  if (moved) {
    Report("gravelock: " + options_.path.string() + (removed ? " was removed" : " was replaced") +
           " while the game ran; this session's progress is not in it");
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDatabase();
    // Our own log left beside the path would be read into a new file there at the next launch.
    struct stat st {};
    for (auto [suffix, ino] : {std::pair{"-wal", walIno_}, std::pair{"-shm", shmIno_}}) {
      const fs::path side = WithSuffix(options_.path, suffix);
      if (ino && ::lstat(side.c_str(), &st) == 0 && st.st_ino == ino && st.st_dev == dev_) ::unlink(side.c_str());
    }
  } else if (mode_ == Mode::kFile && db_) {
    if (!pending_.empty()) Flush();
    if (!pending_.empty() && toldBack_)
      Report("gravelock: " + std::to_string(pending_.size()) + " progress value(s) could not be saved to " +
             options_.path.string());
    // Everything into the file itself and the log emptied, so the next launch
    // reads one file. Someone reading the file meanwhile makes it busy: wait a
    // little and try again rather than leave the log to the next launch.
    for (int attempt = 0; attempt < 5; ++attempt) {
      const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) break;
      ::usleep(static_cast<useconds_t>(10000 << attempt));
    }
  }
  CloseDatabase();
  ReleaseLock();
  closed_ = true;
}

bool SqliteStore::CheckpointNow() {
  // The thread's connection does this wherever there is one.
  if (closed_ || mode_ != Mode::kFile || !db_ || checkpointer_.joinable() || !StillAtPath()) return false;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) return false;
  walPages_.store(0, std::memory_order_relaxed);
  walCopied_.store(0, std::memory_order_relaxed);
  return true;
}

}  // namespace gl
