// The busiest real step, and how the step grows with real content. A boss fight
// with its spawner left on and a full round of enemies, traps, loot and bullets
// about the player, each step timed on its own (p99). Every second the round
// is made full again between two steps: what was killed, picked up or left
// behind is made anew in its place. The step after a whole round is made at
// once is timed on its own (WaveStep). Then the same round 1 to 16 times
// over: laid one after another along the corridor, as the game lays its
// content, the step must grow with the objects, no faster, so the figure is
// the time per object at each count (StackedStep). Piled on one spot instead
// (PiledStep), bullets flying through the pile overlap every enemy in it, so
// the overlapping pairs, counted too, grow as the square of the pile while
// objects grow with it: that figure is the contact pass's, per pair. Top-ups,
// heals and restarts are not timed, nor is the test engine's record of the
// sounds asked for, let go between steps (kept, it grew by every sound of the
// run and its copies as it grew were the worst steps). Each step is timed on
// the wall clock and in the thread's own CPU time, which a loaded machine's
// other work does not lengthen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "crowd.h"
#include "game/bosses/boss_manager.h"
#include "game/state/progress.h"
#include "platform/contacts/trigger_shape.h"

namespace {

using testing_support::GameFixture;
using bench_support::Crowd;

// Rounds laid along the corridor this far apart: beyond one another's reach.
constexpr float kRoundsApart = 60;

// A run on the mansion with its boss on and rounds about the player (the
// later ones `apart` further on each): the spawner, the big monster and every
// pass go on as in play.
struct BossRound {
  BossRound(int stacks, float apart) : g(std::make_unique<GameFixture>(7)) {
    g->StartRun(game::kMansion);
    g->player().GrantInvulnerability(1000);
    g->find("BossManager").Get<game::BossManager>()->StartBoss();
    g->Seconds(4);  // the boss comes on
    for (int k = 0; k < stacks; ++k) rounds.emplace_back(*g, game::kMansion, apart * static_cast<float>(k));
    TopUp();
  }
  bool Over() { return g->player().health() < 1 || !g->find("BossManager").Get<game::BossManager>()->FightUnderway(); }
  void TopUp() {
    for (Crowd& c : rounds) c.TopUp();
  }
  std::unique_ptr<GameFixture> g;
  std::vector<Crowd> rounds;
};

double CpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The seeded fight is played this many times over, step for step the same;
// each step's figure is its fastest. A machine's own interruptions (a timer's
// tick here costs some 8 µs, and meets about one step in a hundred of this
// size) fall on different steps each time; the step's own work does not.
constexpr int kReplays = 3;

struct Timed {
  std::vector<double> us;          // each step's fastest
  std::vector<double> onePassUs;   // the first pass alone, as one play of it would meet them
  std::vector<double> cpuUs;       // in the thread's CPU time, the fastest
  std::vector<char> wave;          // whether the step follows a round made whole
  std::size_t objects = 0;
  std::size_t pairs = 0;  // overlapping trigger shapes: what the contact pass sorts each step
};

// One play of the fight: the set-up between steps and the timed step.
class Play {
 public:
  Play(int stacks, float apart) : stacks_(stacks), apart_(apart), fight_(std::make_unique<BossRound>(stacks, apart)) {}
  // What comes between two steps, not timed: a heal, a top-up each second, a new fight after one ends.
  void Prepare() {
    wave_ = false;
    if (fight_->Over()) {
      fight_ = std::make_unique<BossRound>(stacks_, apart_);
      sinceTopUp_ = 60;
      wave_ = true;
    }
    GameFixture* g = fight_->g.get();
    if (g->player().health() < g->player().startingHealth()) g->player().Heal();
    g->t.audio.plays.clear();
    // Every second: each round made full again.
    if (sinceTopUp_-- <= 0) {
      g->player().GrantInvulnerability(1000);
      fight_->TopUp();
      sinceTopUp_ = 60;
      wave_ = true;
    }
  }
  // Step `k` of the play, timed; the fastest of the plays is kept.
  void Step(Timed& t, std::size_t k) {
    GameFixture* g = fight_->g.get();
    const double c0 = CpuMicroseconds();
    const auto t0 = std::chrono::steady_clock::now();
    g->t.engine.Step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = CpuMicroseconds() - c0;
    if (k == t.us.size()) {
      t.us.push_back(us);
      t.onePassUs.push_back(us);
      t.cpuUs.push_back(cpu);
      t.wave.push_back(wave_);
    } else {
      if (t.wave[k] != static_cast<char>(wave_)) throw std::logic_error("the plays of one seeded fight went apart");
      t.us[k] = std::min(t.us[k], us);
      t.cpuUs[k] = std::min(t.cpuUs[k], cpu);
    }
    t.objects = std::max(t.objects, g->s().ObjectCount());
    // Once a second: counting settles the pairs of removed objects, work the next step would do.
    if (k % 60 == 59) t.pairs = std::max(t.pairs, gl::Contacts(g->s()).PairCount());
  }
  std::uint64_t Hash() const { return fight_->g->t.engine.StateHash(); }

 private:
  int stacks_;
  float apart_;
  std::unique_ptr<BossRound> fight_;
  int sinceTopUp_ = 60;
  bool wave_ = false;
};

double P(std::vector<double> v, int percent) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<std::size_t>(percent) / 100];
}

Timed Steps(benchmark::State& state, int stacks, float apart = 0) {
  Timed t;
  // The benchmark's own loop is the first play; the others follow it.
  Play first(stacks, apart);
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    first.Prepare();
    state.ResumeTiming();
    first.Step(t, k++);
  }
  for (int r = 1; r < kReplays; ++r) {
    Play again(stacks, apart);
    for (std::size_t i = 0; i < k; ++i) {
      again.Prepare();
      again.Step(t, i);
    }
    if (again.Hash() != first.Hash()) throw std::logic_error("the plays of one seeded fight ended apart");
  }
  return t;
}

void BusiestRealStep(benchmark::State& state) {
  Timed t = Steps(state, 1);
  state.counters["p50_us"] = P(t.us, 50);
  state.counters["p99_us"] = P(t.us, 99);
  state.counters["p99_cpu_us"] = P(t.cpuUs, 99);
  state.counters["p99_one_pass_us"] = P(t.onePassUs, 99);
  // A round made full between two steps is one step in 61 here, more than
  // one in a hundred, so the p99 may be that step's; without them, the p99 of
  // play in the same crowd.
  std::vector<double> between;
  for (std::size_t i = 0; i < t.us.size(); ++i)
    if (!t.wave[i]) between.push_back(t.us[i]);
  state.counters["p99_between_waves_us"] = P(between, 99);
  state.counters["max_objects"] = static_cast<double>(t.objects);
}
BENCHMARK(BusiestRealStep)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// A whole round made between two steps, a second of play apart each time: the
// step after it meets every shape and behaviour of the round at once, as a
// scene's first step meets its objects.
void WaveStep(benchmark::State& state) {
  std::vector<double> us;
  auto fight = std::make_unique<BossRound>(1, 0);
  for (auto _ : state) {
    state.PauseTiming();
    if (fight->Over()) fight = std::make_unique<BossRound>(1, 0);
    GameFixture* g = fight->g.get();
    g->player().GrantInvulnerability(1000);
    fight->rounds[0].Clear();  // gone by the end of the next step, so the round is made whole
    for (int k = 0; k < 60; ++k) {
      if (g->player().health() < g->player().startingHealth()) g->player().Heal();
      g->t.audio.plays.clear();
      g->t.engine.Step();
    }
    fight->TopUp();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    g->t.engine.Step();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["max_us"] = us.back();
}
BENCHMARK(WaveStep)->Iterations(100)->Unit(benchmark::kMicrosecond);

void Growth(benchmark::State& state, float apart) {
  Timed t = Steps(state, static_cast<int>(state.range(0)), apart);
  const double n = static_cast<double>(std::max<std::size_t>(t.objects, 1));
  const double p50 = P(t.us, 50), p99 = P(t.us, 99);
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = p99;
  state.counters["p99_one_pass_us"] = P(t.onePassUs, 99);
  state.counters["max_objects"] = n;
  state.counters["max_pairs"] = static_cast<double>(t.pairs);
  state.counters["p50_ns_per_object"] = p50 * 1000 / n;
  state.counters["p99_ns_per_object"] = p99 * 1000 / n;
}
void StackedStep(benchmark::State& state) { Growth(state, kRoundsApart); }
void PiledStep(benchmark::State& state) { Growth(state, 0); }
BENCHMARK(StackedStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(PiledStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
