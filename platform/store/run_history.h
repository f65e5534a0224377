// The run history: one row per finished run, in a second table of the same
// SQLite file as the progress, written under the same rules.
//
// - A run is kept when Keep returns true: its row was committed before it
//   returned (WAL, synchronous=NORMAL, the store's checkpoints), so a killed
//   process loses no run it was told about. A run continued after an advert is
//   the same row, rewritten with its later figures.
// - Only the last kKept runs stay: the oldest go in the same transaction.
// - A history table that is not exactly ours (another shape, pages that fail
//   SQLite's check) is renamed aside to run_history_damaged_STAMP and a fresh
//   one begins; the progress table is never touched by the history.
// - The history lives only while the progress store holds the file: a store
//   that plays from memory or read-only gets a history in memory too.
// - A row whose fields are not what we write (only an outside change makes
//   one) is skipped when read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gl {

class SqliteStore;

struct RunRecord {
  std::int64_t id = 0;       // 0 until kept; then the run's row
  std::int64_t endedAt = 0;  // seconds since 1970 (UTC); Keep stamps it when 0
  int map = 0;
  int character = 0;
  std::uint64_t seed = 0;  // the session's seed
  std::int64_t steps = 0;  // steps of the run scene
  int distance = 0;        // metres
  int coins = 0;           // picked up in the run, bonus included
  int kills = 0;
  int shots = 0;
  std::vector<int> bossesBeaten;  // by kind, in the order of the run's boss list
  std::string cause;              // what ended the run, as the death screen names it
  bool continued = false;         // an advert continued it
  std::vector<int> items;         // worn: the active slots in order

  int BossesBeaten() const;
  bool operator==(const RunRecord&) const = default;
};

class RunHistory {
 public:
  static constexpr std::size_t kKept = 1000;
  virtual ~RunHistory() = default;
  // Keeps a new run (id 0, then set) or the later figures of one kept before.
  // False when it could not be written now (it is held and tried again).
  virtual bool Keep(RunRecord& run) = 0;
  // The last `n` runs, oldest first.
  virtual std::vector<RunRecord> Last(std::size_t n) = 0;
  // "ok", "memory", or "failed-writes=N".
  virtual std::string Status() const = 0;
  // The seed of the session, for the runs it keeps.
  std::uint64_t sessionSeed = 0;
};

class MemoryHistory : public RunHistory {
 public:
  bool Keep(RunRecord& run) override;
  std::vector<RunRecord> Last(std::size_t n) override;
  std::string Status() const override { return "memory"; }

 private:
  std::deque<RunRecord> runs_;
  std::int64_t nextId_ = 1;
};

// True for the tables a save of ours may hold beside "progress".
bool IsRunHistoryTable(std::string_view name);

class SqliteHistory : public RunHistory {
 public:
  // Beside `store`'s file while the store holds it, else in memory. `vfs` is
  // for tests that inject faults.
  explicit SqliteHistory(const SqliteStore& store, std::function<void(const std::string&)> report = {},
                         const char* vfs = nullptr);
  ~SqliteHistory() override;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  bool Keep(RunRecord& run) override;
  std::vector<RunRecord> Last(std::size_t n) override;
  std::string Status() const override;

  bool onFile() const { return db_ != nullptr; }
  // The name the damaged table was given, if one was moved aside.
  const std::string& movedAside() const { return movedAside_; }
  // Tries what is held once more and closes. Safe to call twice.
  void Close();

 private:
  bool OpenTable();
  bool Write(RunRecord& run);
  bool Flush();
  void Report(const std::string& message);

  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  MemoryHistory memory_;           // where the runs go when there is no file
  std::vector<RunRecord> pending_;  // kept in memory, not yet on the file
  std::string movedAside_;
  int writeFailures_ = 0;
  std::string failure_;  // why the last write of what is held did not land
  bool toldFailing_ = false;
};

}  // namespace gl
