// A soak: one seeded bot run of many hours of game time in a single engine,
// built the way the game builds itself (the shipped scenes, a real progress
// store in a folder of its own), sampled every game minute: the objects in the
// scene, the resident memory, and the wall time of every step.
//
// The rule that is easy to break: it must stay ONE run. Successive shorter
// processes would start from a fresh heap and a fresh scene each time and hide
// exactly the slow growth this is here to find.
//
//   soak [--hours H] [--seed N] [--assets DIR] [--csv FILE] [--memory-store]
// --memory-store keeps progress in memory instead of a SQLite file, to tell the
// store's share of a slow step from the scene's.
// The last line sums it up; it exits 0 when the goal is met (flat objects and
// memory, no step over the 16.7 ms frame), 3 when it is missed, 1 on an error.
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "game/registry.h"
#include "platform/core/assets.h"
#include "platform/engine/engine.h"
#include "platform/store/sqlite_store.h"

namespace {

constexpr std::uint64_t kStepsPerMinute = 60 * 60;
constexpr double kFrameMs = 1000.0 / 60.0;
// The figures compare minute ten with the end. Whether the run stays flat is judged on its
// second half: by then every kind of scene load has happened many times, and the heap's
// first-hour settling (free lists, the asset cache) is over, while a leak keeps growing.
constexpr std::uint64_t kBaselineMinute = 10;

class CountingLog : public gl::DebugLog {
 public:
  void Line(std::string_view text) override {
    if (lines++ < 5) std::cerr << "soak: log: " << text << "\n";
  }
  long lines = 0;
};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The thread's own CPU time: a step preempted on a busy machine is slow on the wall
// clock but not here, so the two together tell the game's hitches from the machine's.
double CpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Bytes the program holds on the heap: unlike resident memory, freed-but-kept pages do not count.
long HeapKb() { return static_cast<long>(::mallinfo2().uordblks / 1024); }

[[noreturn]] void Bad(const std::string& message) {
  std::cerr << "soak: " << message << "\nusage: soak [--hours H] [--seed N] [--assets DIR] [--csv FILE] [--memory-store]\n";
  std::exit(1);
}

struct Sample {
  std::uint64_t minute;
  std::size_t objects;
  long rssKb;
  long heapKb;
  double slowestMs;  // of the minute
};

}  // namespace

int main(int argc, char** argv) {
  double hours = 6;
  std::uint64_t seed = 7;
  std::string assets = GRAVELOCK_ASSETS, csv;
  bool memoryStore = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--memory-store") {
      memoryStore = true;
      continue;
    }
    const char* next = i + 1 < argc ? argv[++i] : nullptr;
    if (!next) Bad(a + " needs a value");
    char* end = nullptr;
    if (a == "--hours") {
      hours = std::strtod(next, &end);
      if (end == next || *end || !(hours > 0)) Bad("--hours needs a number of hours above 0, got \"" + std::string(next) + "\"");
    } else if (a == "--seed") {
      seed = std::strtoull(next, &end, 10);
      if (end == next || *end || next[0] == '-') Bad("--seed needs a whole number, got \"" + std::string(next) + "\"");
    } else if (a == "--assets") {
      assets = next;
    } else if (a == "--csv") {
      csv = next;
    } else {
      Bad("unknown flag \"" + a + "\"");
    }
  }
  const auto minutes = static_cast<std::uint64_t>(hours * 60 + 0.5);
  if (minutes <= kBaselineMinute) Bad("--hours must give more than ten game minutes");
  std::ofstream table;
  if (!csv.empty()) {
    table.open(csv, std::ios::trunc);
    if (!table) Bad(csv + ": cannot write the sample table");
    table << "minute,objects,rss_kb,heap_kb,scene_loads,slowest_step_ms\n";
  }

  // The store lives in a folder made for this run and removed after it.
  char folder[] = "/tmp/gravelock-soak-XXXXXX";
  if (!::mkdtemp(folder)) Bad("cannot make a folder for the progress store");
  int rc = 1;
  {
    gl::SqliteStoreOptions storeOptions;
    storeOptions.path = std::filesystem::path(folder) / "progress.db";
    storeOptions.report = [](const std::string& line) { std::cerr << "soak: store: " << line << "\n"; };
    gl::SqliteStore sqliteStore(storeOptions);
    gl::MemoryStore memory;
    gl::ProgressStore& store = memoryStore ? static_cast<gl::ProgressStore&>(memory) : sqliteStore;

    gl::TypeRegistry registry;
    game::RegisterBehaviours(registry);
    CountingLog log;
    gl::Services services;  // the engine stands in adverts and links
    services.store = &store;
    services.log = &log;
    gl::EngineOptions options;
    options.assets = assets;
    options.buildScenes = game::BuildScenes();
    options.seed = seed;
    gl::Engine engine(registry, services, options);
    game::Bot bot(seed);

    try {
      if (std::string error = engine.LoadScene(0); !error.empty()) throw gl::DataError(error);
      // Reserved now: the samples' own growth must not show up in the heap they measure.
      std::vector<Sample> samples;
      samples.reserve(minutes);
      double slowestMs = 0, minuteSlowest = 0, slowestLoadMs = 0, slowestCpuMs = 0;
      std::uint64_t slowestStep = 0, overBudget = 0, overBudgetCpu = 0, step = 0;
      std::size_t peakObjects = 0;
      const auto started = std::chrono::steady_clock::now();
      for (std::uint64_t minute = 1; minute <= minutes; ++minute) {
        minuteSlowest = 0;
        for (std::uint64_t i = 0; i < kStepsPerMinute; ++i) {
          ++step;
          const int loadsBefore = engine.sceneLoads();
          const double cpu0 = CpuMs();
          const auto t0 = std::chrono::steady_clock::now();
          engine.Step(bot.Next(engine, step));
          const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
          const double cpuMs = CpuMs() - cpu0;
          slowestCpuMs = std::max(slowestCpuMs, cpuMs);
          if (cpuMs > kFrameMs) ++overBudgetCpu;
          // A step that loads a scene is the one a player sees as a hitch; tell it apart from plain steps.
          const bool loaded = engine.sceneLoads() != loadsBefore;
          if (loaded) slowestLoadMs = std::max(slowestLoadMs, ms);
          minuteSlowest = std::max(minuteSlowest, ms);
          if (ms > slowestMs) slowestMs = ms, slowestStep = step;
          if (ms > kFrameMs) {
            ++overBudget;
            std::cerr << "soak: step " << step << " (game minute " << minute << ") took " << ms << " ms ("
                      << cpuMs << " ms of CPU)" << (loaded ? ", loading a scene\n" : "\n");
          }
          peakObjects = std::max(peakObjects, engine.scene().ObjectCount());
        }
        samples.push_back({minute, engine.scene().ObjectCount(), ResidentKb(), HeapKb(), minuteSlowest});
        if (table)
          table << minute << ',' << samples.back().objects << ',' << samples.back().rssKb << ',' << samples.back().heapKb
                << ',' << engine.sceneLoads() << ',' << minuteSlowest << '\n';
        if (minute % 60 == 0)
          std::cerr << "soak: game hour " << minute / 60 << ": objects=" << samples.back().objects
                    << " rss_kb=" << samples.back().rssKb << "\n";
      }
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      const Sample& base = samples[kBaselineMinute - 1];
      const Sample& half = samples[samples.size() / 2 - 1];
      const Sample& last = samples.back();
      // Objects rise and fall with rounds and bosses; what must not happen is their
      // level creeping up. Compare the highest count of the second quarter with the
      // highest of the last.
      std::size_t earlyHigh = 0, lateHigh = 0;
      long rssHigh = 0;
      for (const Sample& s : samples) {
        if (s.minute > minutes / 4 && s.minute <= minutes / 2) earlyHigh = std::max(earlyHigh, s.objects);
        if (s.minute > minutes - minutes / 4) lateHigh = std::max(lateHigh, s.objects);
        if (s.minute >= kBaselineMinute) rssHigh = std::max(rssHigh, s.rssKb);
      }
      const long rssGrowth = last.rssKb - base.rssKb, heapGrowth = last.heapKb - base.heapKb;
      const long heapLateGrowth = last.heapKb - half.heapKb;
      // Flat: the second half adds no objects beyond a tenth and holds its heap within 1 % (plus 64 KB of slack).
      const bool flat = lateHigh <= earlyHigh + earlyHigh / 10 && heapLateGrowth <= half.heapKb / 100 + 64;
      const bool met = flat && overBudget == 0;
      std::string fields = game::SummaryFields(engine.scene());
      std::printf(
          "soak: game_hours=%.2f steps=%llu wall_s=%.0f objects_min10=%zu objects_end=%zu objects_growth=%lld "
          "objects_peak=%zu objects_high_q2=%zu objects_high_q4=%zu rss_min10_kb=%ld rss_end_kb=%ld "
          "rss_growth_kb=%ld rss_high_kb=%ld heap_min10_kb=%ld heap_end_kb=%ld heap_growth_kb=%ld "
          "heap_growth_second_half_kb=%ld scene_loads=%d slowest_step_ms=%.3f slowest_step=%llu slowest_load_step_ms=%.3f "
          "steps_over_16.7ms=%llu slowest_step_cpu_ms=%.3f steps_over_16.7ms_cpu=%llu log_lines=%ld %s %s hash=%016llx goal=%s\n",
          static_cast<double>(minutes) / 60, static_cast<unsigned long long>(step), wall, base.objects, last.objects,
          static_cast<long long>(last.objects) - static_cast<long long>(base.objects), peakObjects, earlyHigh,
          lateHigh, base.rssKb, last.rssKb, rssGrowth, rssHigh, base.heapKb, last.heapKb, heapGrowth, heapLateGrowth,
          engine.sceneLoads(), slowestMs, static_cast<unsigned long long>(slowestStep), slowestLoadMs,
          static_cast<unsigned long long>(overBudget), slowestCpuMs, static_cast<unsigned long long>(overBudgetCpu), log.lines, fields.c_str(),
          bot.SummaryFields().c_str(), static_cast<unsigned long long>(engine.StateHash()), met ? "met" : "missed");
      rc = met ? 0 : 3;
    } catch (const gl::DataError& e) {
      std::cerr << "soak: " << e.what() << "\n";
    }
    sqliteStore.Close();
  }
  std::filesystem::remove_all(folder);
  return rc;
}
