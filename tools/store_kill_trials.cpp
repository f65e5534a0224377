// Kills a writer of the progress store a thousand times (or as many as asked)
// at random moments and counts acknowledged writes lost and damaged files.
//   build/release/store_kill_trials [TRIALS] [FOLDER]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/kill_trial.h"

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 1000;
  namespace fs = std::filesystem;
  fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("gravelock-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";
  std::mt19937 rng(20261223);
  int lost = 0, damaged = 0, movedAside = 0;
  for (int t = 0; t < trials; ++t) {
    const int acknowledged = testing_support::KillTrial(file, rng);
    if (testing_support::IntegrityCheck(file) != "ok") ++damaged;
    gl::SqliteStoreOptions o;
    o.path = file;
    o.report = [](const std::string&) {};
    gl::SqliteStore store(o);
    if (store.GetInt("COINS") < acknowledged) ++lost;
    if (!store.movedAside().empty()) ++movedAside;
  }
  std::printf("trials=%d lost_writes=%d integrity_failures=%d moved_aside=%d\n", trials, lost, damaged, movedAside);
  fs::remove_all(dir);
  return lost || damaged || movedAside ? 1 : 0;
}
