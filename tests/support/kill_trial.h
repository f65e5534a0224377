// Killing a writer of the progress store at a random moment, for the test
// suite's few trials and the thousands of tools/store_kill_trials. The rule
// that is easy to break: a write counts as acknowledged only once SetInt has
// returned, and the child says so only after that.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/store/sqlite_store.h"

namespace testing_support {

// SQLite's own verdict on a database file: "ok" when it is sound.
inline std::string IntegrityCheck(const std::filesystem::path& p) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "failed";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// What the child tells the parent: a value whose write returned, or kMark
// ("the moment to kill around starts now").
inline constexpr std::int32_t kMark = INT32_MIN;
using Ack = std::function<void(std::int32_t)>;
// The child's work on an open store. It may return (the child then exits 0).
using Writer = std::function<void(gl::SqliteStore& store, const Ack& ack)>;

struct KillPlan {
  int maxAcks = 400;        // kill after 1..maxAcks acknowledged values...
  bool afterMark = false;   // ...or once the child sends kMark
  int maxDelayUs = 0;       // then wait 0..maxDelayUs microseconds
  int checkpointPages = 64;  // checkpoints often, so kills land inside them too
  int quietMilliseconds = 500;
};

struct KillOutcome {
  std::int32_t acknowledged = 0;  // the last value the child acknowledged
  bool finishedFirst = false;     // the child was done before the kill came
};

inline void SleepMicros(int us) {
  if (us <= 0) return;
  timespec t{us / 1000000, static_cast<long>(us % 1000000) * 1000};
  ::nanosleep(&t, nullptr);
}

inline KillOutcome KillWriter(const std::filesystem::path& file, std::mt19937& rng, const Writer& writer, KillPlan plan) {
  KillOutcome out;
  int fds[2];
  if (::pipe(fds) != 0) return out;
  std::uniform_int_distribution<int> acks(1, plan.maxAcks), delay(0, plan.maxDelayUs);
  const int want = acks(rng), wait = delay(rng);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    gl::SqliteStoreOptions o;
    o.path = file;
    o.report = [](const std::string&) {};
    o.checkpointPages = plan.checkpointPages;
    o.quietMilliseconds = plan.quietMilliseconds;
    gl::SqliteStore store(o);
    writer(store, [&](std::int32_t v) {
      if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
    });
    ::_exit(0);
  }
  ::close(fds[1]);
  int got = 0;
  std::int32_t v = 0;
  while ((plan.afterMark || got < want) && ::read(fds[0], &v, sizeof v) == sizeof v) {
    if (v == kMark) {
      if (plan.afterMark) break;
      continue;
    }
    out.acknowledged = v, ++got;
  }
  SleepMicros(wait);
  ::kill(pid, SIGKILL);
  // Anything the child acknowledged before dying also counts.
  while (::read(fds[0], &v, sizeof v) == sizeof v)
    if (v != kMark) out.acknowledged = v;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.finishedFirst = WIFEXITED(status);
  return out;
}

// The plain trial: a child writes increasing values as fast as it can.
inline Writer CountingWriter() {
  return [](gl::SqliteStore& store, const Ack& ack) {
    for (std::int32_t v = store.GetInt("COINS") + 1;; ++v) {
      store.SetInt("COINS", v);
      store.SetInt("BEST_DISTANCE", v / 2);
      ack(v);
    }
  };
}

// Returns the last acknowledged value.
inline int KillTrial(const std::filesystem::path& file, std::mt19937& rng) {
  return KillWriter(file, rng, CountingWriter(), KillPlan{}).acknowledged;
}

}  // namespace testing_support
