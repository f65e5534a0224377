// Killing a writer of the progress store at a random moment, for the test
// suite's few trials and the thousand of tools/store_kill_trials.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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

// A child writes increasing values and reports each write that returned; the
// parent kills it at a random moment. Returns the last acknowledged value.
inline int KillTrial(const std::filesystem::path& file, std::mt19937& rng) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    gl::SqliteStoreOptions o;
    o.path = file;
    o.report = [](const std::string&) {};
    o.checkpointPages = 64;  // checkpoints often, so kills land inside them too
    gl::SqliteStore store(o);
    for (std::int32_t v = store.GetInt("COINS") + 1;; ++v) {
      store.SetInt("COINS", v);
      store.SetInt("BEST_DISTANCE", v / 2);
      if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
    }
  }
  ::close(fds[1]);
  std::uniform_int_distribution<int> acks(1, 400);
  int want = acks(rng), got = 0;
  std::int32_t last = 0, v = 0;
  while (got < want && ::read(fds[0], &v, sizeof v) == sizeof v) last = v, ++got;
  ::kill(pid, SIGKILL);
  // Anything the child acknowledged before dying also counts.
  while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return last;
}

}  // namespace testing_support
