// The autopilot of soak runs: it gets from the menu into a run, through a death
// and back into a run, and the same seed plays the same game.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bot/bot.h"
#include "platform/headless/headless_runner.h"
#include "support/game_fixture.h"

namespace {

// A save past its first run's lesson, unless `lesson`.
struct BotRun {
  explicit BotRun(std::uint64_t seed, std::uint64_t steps, bool lesson = false) : g(seed), bot(seed) {
    if (!lesson) g.progress().SetFirstRunSeen();
    gl::HeadlessOptions o;
    o.steps = steps;
    gl::HeadlessRunner runner(g.t.engine, o);
    runner.SetInputSource([this](gl::Engine& e, std::uint64_t step) { return bot.Next(e, step); });
    if (!g.t.engine.LoadScene(0).empty()) throw std::runtime_error("menu did not load");
    result = runner.Run();
    summary = game::SummaryFields(g.s()) + " " + bot.SummaryFields();
  }
  testing_support::GameFixture g;
  game::Bot bot;
  gl::HeadlessResult result;
  std::string summary;
};

TEST(Bot, StartsARunFromTheMenuAndTheSameSeedPlaysTheSameGame) {
  constexpr std::uint64_t kMinute = 60 * 60;
  BotRun a(5, kMinute), b(5, kMinute), c(6, kMinute);
  EXPECT_EQ(a.result.scene, 1) << "the bot pressed Play";
  EXPECT_GT(a.g.ui().currentDistance(), 100) << a.summary;
  EXPECT_EQ(a.summary, b.summary);
  EXPECT_EQ(a.result.hash, b.result.hash);
  EXPECT_NE(a.result.hash, c.result.hash);
}

// A new save's first run stops for each of the three prompts; the bot does
// what each asks, as a new player does, and the save remembers the lesson.
TEST(Bot, ANewSaveIsTaughtTheThreeGesturesOnceAndThenRuns) {
  BotRun a(5, 60 * 60, /*lesson=*/true);
  EXPECT_TRUE(a.g.progress().FirstRunSeen()) << a.summary;
  EXPECT_GT(a.g.progress().BestDistance(), 50) << a.summary;
}

TEST(Bot, CountsADeathAndPlaysOnThroughTheDeathMenu) {
  testing_support::GameFixture g(3);
  game::Bot bot(3);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  std::uint64_t step = 0;
  auto play = [&](int steps) {
    for (int i = 0; i < steps; ++i) g.t.engine.Step(bot.Next(g.t.engine, ++step));
  };
  play(120);
  ASSERT_EQ(g.s().buildIndex(), 1);
  g.player().TakeHit({game::HitKind::Monster, "test"});
  play(60 * 8);  // the death screen, the advert offer, then "run again"
  EXPECT_EQ(bot.SummaryFields(), "deaths=1 continues=0 bosses=0") << "the show is never answered: no continue";
  EXPECT_EQ(g.s().buildIndex(), 1);
  EXPECT_GE(g.player().health(), 1) << "a fresh run";
}

}  // namespace

namespace {

// Everything a run makes (enemies, bullets, traps, loot, blood) goes again: a
// bot's two minutes through rounds, drops and deaths leave no more objects at
// the end than its busiest moment of the first minute held.
TEST(Bot, TwoMinutesOfPlayLeaveTheSceneNoBiggerThanItsFirstMinute) {
  for (std::uint64_t seed : {1, 2, 3}) {
    testing_support::GameFixture g(seed);
    g.progress().SetFirstRunSeen();  // the lesson's pauses would make a quiet first minute
    game::Bot bot(seed);
    ASSERT_EQ(g.t.engine.LoadScene(0), "");
    std::uint64_t step = 0;
    std::size_t firstMinute = 0, lastHalf = 0;
    for (int second = 1; second <= 120; ++second) {
      for (int i = 0; i < 60; ++i) g.t.engine.Step(bot.Next(g.t.engine, ++step));
      if (g.s().buildIndex() != 1) continue;  // counted in runs only
      const std::size_t n = g.s().ObjectCount();
      if (second <= 60) firstMinute = std::max(firstMinute, n);
      if (second > 90) lastHalf = std::max(lastHalf, n);
    }
    // A round's ups and downs are a handful; a drop or a bullet that never goes is dozens by now.
    EXPECT_LE(lastHalf, firstMinute + 10) << "seed " << seed << ": busiest " << firstMinute << " in the first minute";
  }
}

}  // namespace
