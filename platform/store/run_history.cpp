/*
 * Keeps finished runs as rows of an SQLite table, or in a capped deque when there is no file. Keep
 * gives a run its id, puts it in pending_ and calls Flush, which writes everything held in one
 * transaction; a failure leaves pending_ whole for the next Keep or for Close. Last merges the
 * rows on file with the held runs, so a caller sees both. A null db_ is the switch that sends Keep
 * and Last to memory_.
 */
#include "platform/store/run_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <utility>

#include "platform/store/sqlite_store.h"

namespace gl {

namespace {

constexpr const char* kTable = "run_history";
constexpr const char* kDamagedPrefix = "run_history_damaged_";

// Our table, column by column: a table of any other shape is not ours.
struct Column {
  const char* name;
  const char* type;
};
// Names, types and order must match kSchema, since OpenTable compares them position by position.
// If the two drift apart, a table made by kSchema is renamed aside at the next opening.
constexpr Column kColumns[] = {
    {"id", "INTEGER"},         {"ended_at", "INTEGER"}, {"map", "INTEGER"},       {"character", "INTEGER"},
    {"seed", "INTEGER"},       {"steps", "INTEGER"},    {"distance", "INTEGER"},  {"coins", "INTEGER"},
    {"kills", "INTEGER"},      {"shots", "INTEGER"},    {"bosses", "TEXT"},       {"cause", "TEXT"},
    {"continued", "INTEGER"},  {"items", "TEXT"},
};
constexpr const char* kSchema =
    "CREATE TABLE run_history(id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL, map INTEGER NOT NULL, "
    "character INTEGER NOT NULL, seed INTEGER NOT NULL, steps INTEGER NOT NULL, distance INTEGER NOT NULL, "
    "coins INTEGER NOT NULL, kills INTEGER NOT NULL, shots INTEGER NOT NULL, bosses TEXT NOT NULL, "
    "cause TEXT NOT NULL, continued INTEGER NOT NULL, items TEXT NOT NULL)";

// {3, 0, 12} becomes "3,0,12". An empty list becomes empty text, which Split turns back into an
// empty list.
std::string Joined(const std::vector<int>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

// "3,0,12" back into numbers; false for anything we did not write.
bool Split(const std::string& text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find(',', at);
    const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Nine digits at most keep the value under 1000000000, so stoi cannot overflow an int. An
    // empty part, as in "3,,12" or after a trailing comma, fails the whole text.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    out.push_back(std::stoi(part));
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Text(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  // SQLite hands back a null pointer for a NULL value, and a std::string must not be built from
  // one.
  return t ? reinterpret_cast<const char*>(t) : "";
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// UTC to the second, in digits and letters only, so it can end a table name.
std::string Stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A time already set stays, so keeping the same record again does not move the end of the run.
void Stamped(RunRecord& run) {
  if (run.endedAt == 0) run.endedAt = Now();
}

}  // namespace

int RunRecord::BossesBeaten() const { return std::accumulate(bossesBeaten.begin(), bossesBeaten.end(), 0); }

bool IsRunHistoryTable(std::string_view name) {
  return name == kTable || name.starts_with(kDamagedPrefix);
}

// --- in memory ---

bool MemoryHistory::Keep(RunRecord& run) {
  Stamped(run);
  // A known id is replaced where it stands, so the order of the runs holds. An id that is no
  // longer in the deque falls through and is appended as it is.
  if (run.id != 0) {
    for (auto& kept : runs_)
      if (kept.id == run.id) {
        kept = run;
        return true;
      }
  } else {
    run.id = nextId_;
  }
  // Ids that came with the record move the counter too: after id 7 is kept, the next new run gets
  // at least 8 and cannot clash with it.
  nextId_ = std::max(nextId_, run.id + 1);
  runs_.push_back(run);
  while (runs_.size() > kKept) runs_.pop_front();
  return true;
}

std::vector<RunRecord> MemoryHistory::Last(std::size_t n) {
  // With 5 runs and n = 2 the copy starts at index 3. The comparison comes first because the sizes
  // are unsigned and 2 - 5 would wrap.
  const std::size_t from = runs_.size() > n ? runs_.size() - n : 0;
  return {runs_.begin() + static_cast<std::ptrdiff_t>(from), runs_.end()};
}

// --- on the save's file ---

SqliteHistory::SqliteHistory(const SqliteStore& store, std::function<void(const std::string&)> report, const char* vfs)
    : report_(std::move(report)) {
  // Leaving here keeps db_ null, which sends this session's runs to memory_.
  if (store.mode() != SqliteStore::Mode::kFile) return;
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(store.path().c_str(), &db_, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
    Report(store.path().string() + ": the run history could not be opened (" + sqlite3_errmsg(db_) +
           "); this session's runs are kept in memory");
    // A failed open can still leave a handle. It holds the error text, so it is closed only after
    // the report has been built.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // The store's rules: its log, its checkpoints (none of SQLite's own), a short wait for its lock.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, 200);
  if (!Exec(db_, "PRAGMA synchronous=NORMAL") || !Exec(db_, "PRAGMA wal_autocheckpoint=0") || !OpenTable()) {
    Report(store.path().string() + ": the run history could not be read (" + sqlite3_errmsg(db_) +
           "); this session's runs are kept in memory");
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

SqliteHistory::~SqliteHistory() { Close(); }

void SqliteHistory::Report(const std::string& message) {
  if (report_) report_(message);
}

// Finds our table, moves a damaged one aside, makes a fresh one.
bool SqliteHistory::OpenTable() {
  sqlite3_stmt* st = nullptr;
  std::vector<std::pair<std::string, std::string>> columns;
  bool exists = false;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_xinfo(run_history)", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    exists = true;
    columns.emplace_back(Text(st, 1), Text(st, 2));
  }
  sqlite3_finalize(st);
  // An end other than SQLITE_DONE is a failed read and says nothing about the table's shape, so
  // nothing is created or renamed on the strength of it.
  if (rc != SQLITE_DONE) return false;
  if (!exists) return Exec(db_, kSchema);

  std::string why;
  if (columns.size() != std::size(kColumns)) why = "it has " + std::to_string(columns.size()) + " columns";
  // A wrong column count has already filled why, so this loop runs only when both lists are
  // equally long and i stays inside kColumns. It stops at the first difference.
  for (std::size_t i = 0; why.empty() && i < columns.size(); ++i)
    if (columns[i].first != kColumns[i].name || columns[i].second != kColumns[i].type)
      why = "its column " + std::to_string(i) + " is " + columns[i].first + " " + columns[i].second;
  if (why.empty()) {
    // Pages of the history that fail SQLite's check: only this table is asked about.
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(run_history)", -1, &st, nullptr) != SQLITE_OK) return false;
    // The first row is enough: a sound table gives the single row "ok", and other text is the
    // first complaint. The text is copied before the statement is finalized.
    rc = sqlite3_step(st);
    const std::string verdict = rc == SQLITE_ROW ? Text(st, 0) : sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (verdict != "ok") why = "SQLite's check says: " + verdict;
  }
  if (why.empty()) return true;
  // Renamed, never dropped: what was there stays in the file.
  const std::string aside = std::string(kDamagedPrefix) + Stamp();
  // The rename and the new table share one transaction, so a failure between them cannot leave the
  // file without a history table.
  const std::string sql = "BEGIN IMMEDIATE; ALTER TABLE run_history RENAME TO \"" + aside + "\"; " + kSchema + "; COMMIT";
  if (!Exec(db_, sql.c_str())) {
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open.
    Exec(db_, "ROLLBACK");
    return false;
  }
  movedAside_ = aside;
  Report("the run history was not sound (" + why + "); it was kept as table " + aside + " and a new one begins");
  return true;
}

// Writes one row inside the transaction Flush has begun. OR REPLACE lets a run with a known id
// take the place of its earlier row.
bool SqliteHistory::Write(RunRecord& run) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "INSERT OR REPLACE INTO run_history(id, ended_at, map, character, seed, steps, distance, coins, "
                         "kills, shots, bosses, cause, continued, items) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                         "?11, ?12, ?13, ?14)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  // A null id makes SQLite choose one for the integer primary key, and it is read back below. Runs
  // that come through Keep have their id already.
  if (run.id != 0) sqlite3_bind_int64(st, 1, run.id);
  else sqlite3_bind_null(st, 1);
  sqlite3_bind_int64(st, 2, run.endedAt);
  sqlite3_bind_int(st, 3, run.map);
  sqlite3_bind_int(st, 4, run.character);
  sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(run.seed));  // the bits kept; read back the same way
  sqlite3_bind_int64(st, 6, run.steps);
  sqlite3_bind_int(st, 7, run.distance);
  sqlite3_bind_int(st, 8, run.coins);
  sqlite3_bind_int(st, 9, run.kills);
  sqlite3_bind_int(st, 10, run.shots);
  const std::string bosses = Joined(run.bossesBeaten), items = Joined(run.items);
  sqlite3_bind_text(st, 11, bosses.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 12, run.cause.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 13, run.continued ? 1 : 0);
  sqlite3_bind_text(st, 14, items.c_str(), -1, SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (ok && run.id == 0) run.id = sqlite3_last_insert_rowid(db_);
  return ok;
}

// Writes what is held, in one transaction with the trim to the last kKept.
bool SqliteHistory::Flush() {
  if (pending_.empty()) return true;
  // Write may set an id, so it works on a copy: a transaction that fails leaves the held runs
  // unchanged.
  std::vector<RunRecord> written = pending_;
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  // Once ok is false, neither the remaining runs nor the trim and the commit are tried.
  for (auto& run : written) ok = ok && Write(run);
  // The trim goes by id, not by row count: with a newest id of 1500 and kKept at 1000, ids up to
  // 500 go and 501 to 1500 stay.
  const std::string trim = "DELETE FROM run_history WHERE id <= (SELECT max(id) FROM run_history) - " + std::to_string(kKept);
  ok = ok && Exec(db_, trim.c_str()) && Exec(db_, "COMMIT");
  if (!ok) {
    // The reason is the failure's: a full disk's commit has already rolled
    // back, and a rollback asked again would put its own complaint in its place.
    failure_ = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  return true;
}

bool SqliteHistory::Keep(RunRecord& run) {
  Stamped(run);
  if (!db_) return memory_.Keep(run);
  // A run held from a failed write takes its id now, so its later figures replace it.
  if (run.id == 0) {
    // The new id is one above the highest on file or held: with 41 on file and 42 still held, it
    // is 43. Without the held ones two runs would share an id and one would replace the other.
    sqlite3_stmt* st = nullptr;
    std::int64_t top = 0;
    if (sqlite3_prepare_v2(db_, "SELECT coalesce(max(id), 0) FROM run_history", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      top = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    for (const auto& held : pending_) top = std::max(top, held.id);
    run.id = top + 1;
  }
  // A run stands in pending_ at most once; later figures overwrite the held ones.
  auto same = std::find_if(pending_.begin(), pending_.end(), [&](const RunRecord& r) { return r.id == run.id; });
  if (same != pending_.end()) *same = run;
  else pending_.push_back(run);
  // On false the run is still in pending_, with its id set, so the caller need not offer it again.
  if (Flush()) return true;
  ++writeFailures_;
  // Told once for the life of this object, while writeFailures_ goes on counting.
  if (!toldFailing_) {
    toldFailing_ = true;
    Report("a run could not be written to the history (" + failure_ +
           "); it is held and tried again with the next run");
  }
  return false;
}

std::vector<RunRecord> SqliteHistory::Last(std::size_t n) {
  if (!db_) return memory_.Last(n);
  std::vector<RunRecord> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT id, ended_at, map, character, seed, steps, distance, coins, kills, shots, bosses, cause, "
                         "continued, items FROM run_history ORDER BY id DESC LIMIT ?1",
                         -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(n));
    while (sqlite3_step(st) == SQLITE_ROW) {
      bool sound = true;
      // Types are checked before a value is read, because SQLite converts silently and text such
      // as "abc" would read as the integer 0. The numbers follow the SELECT: 10, 11 and 13 are
      // bosses, cause and items.
      for (int c = 0; c < 14; ++c) {
        const bool text = c == 10 || c == 11 || c == 13;
        sound = sound && sqlite3_column_type(st, c) == (text ? SQLITE_TEXT : SQLITE_INTEGER);
      }
      // Clears sound when a value does not fit 32 bits, so the record can be trusted only after
      // the last test of sound below.
      auto small = [&](int c) {
        const sqlite3_int64 v = sqlite3_column_int64(st, c);
        sound = sound && v >= INT32_MIN && v <= INT32_MAX;
        return static_cast<int>(v);
      };
      if (!sound) continue;
      RunRecord r;
      r.id = sqlite3_column_int64(st, 0);
      r.endedAt = sqlite3_column_int64(st, 1);
      r.map = small(2);
      r.character = small(3);
      r.seed = static_cast<std::uint64_t>(sqlite3_column_int64(st, 4));
      r.steps = sqlite3_column_int64(st, 5);
      r.distance = small(6);
      r.coins = small(7);
      r.kills = small(8);
      r.shots = small(9);
      r.cause = Text(st, 11);
      r.continued = sqlite3_column_int64(st, 12) != 0;
      sound = sound && Split(Text(st, 10), r.bossesBeaten) && Split(Text(st, 13), r.items);
      if (sound) out.push_back(std::move(r));
    }
  }
  sqlite3_finalize(st);
  // Held runs that did not reach the file yet are runs all the same.
  for (const auto& held : pending_) {
    // The held version wins over the row on file, since it carries the later figures.
    auto it = std::find_if(out.begin(), out.end(), [&](const RunRecord& r) { return r.id == held.id; });
    if (it != out.end()) *it = held;
    else out.insert(out.begin(), held);
  }
  // Rows arrive newest first and held runs are put in front, so the sort restores oldest first.
  // The cut then takes from the front: ids 40, 41, 42 with n = 2 leave 41 and 42.
  std::sort(out.begin(), out.end(), [](const RunRecord& a, const RunRecord& b) { return a.id < b.id; });
  if (out.size() > n) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(n));
  return out;
}

// The failure count does not go back down, so a later write that lands does not turn the status to
// "ok" again.
std::string SqliteHistory::Status() const {
  if (!db_) return "memory";
  if (writeFailures_ > 0) return "failed-writes=" + std::to_string(writeFailures_);
  return "ok";
}

// The null test makes a second call harmless, such as the destructor's after an explicit Close.
// From then on Keep and Last use memory_ and the rows on file are no longer seen.
void SqliteHistory::Close() {
  if (!db_) return;
  // There is no next run to take them along: what is still held is lost, and said so.
  if (!Flush())
    Report(std::to_string(pending_.size()) + (pending_.size() == 1 ? " finished run" : " finished runs") +
           " could not be written to the history (" + failure_ + ") and " + (pending_.size() == 1 ? "is" : "are") + " lost");
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace gl
