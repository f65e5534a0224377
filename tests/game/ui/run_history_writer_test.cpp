// The run history as the shipped run scene writes it: one row per finished
// run, with what the player would read off the death screen, and a run
// continued after an advert keeping its one row.
#include <gtest/gtest.h>

#include "game/bosses/boss_manager.h"
#include "platform/store/run_history.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct History : GameFixture {
  gl::RunHistory& history() { return *t.engine.services().history; }
  void Die() {
    for (int i = 0; i < 20 && player().health() >= 1; ++i) {
      player().GrantInvulnerability(0);
      player().TakeHit({game::HitKind::Trap, "fire"});
      Steps(1);
    }
    ASSERT_LT(player().health(), 1);
    Steps(1);
  }
};

TEST(RunHistoryWriter, ADeathWritesOneRowWithTheRunsFiguresAndAContinueRewritesIt) {
  History g;
  g.progress().PlaceInStorage(4);
  ASSERT_TRUE(g.progress().SwapSlots(0, 17));
  g.t.engine.services().history->sessionSeed = 77;
  g.StartRun(game::kCemetery, game::kProfessor);
  g.find("EnemySpawner").SetActive(false);
  g.Seconds(8);
  g.ui().AddCoins(25);
  g.Die();
  auto runs = g.history().Last(10);
  ASSERT_EQ(runs.size(), 1u);
  gl::RunRecord r = runs[0];
  EXPECT_EQ(r.map, game::kCemetery);
  EXPECT_EQ(r.character, game::kProfessor);
  EXPECT_EQ(r.seed, 77u);
  EXPECT_EQ(r.distance, g.ui().currentDistance());
  EXPECT_GT(r.distance, 0);
  EXPECT_EQ(r.coins, g.ui().coins());
  EXPECT_EQ(r.cause, "trapped");
  EXPECT_FALSE(r.continued);
  EXPECT_EQ(r.items, (std::vector<int>{0, 0, 4, 0, 0}));
  const auto& director = *g.find("BossManager").Get<game::BossManager>();
  EXPECT_EQ(r.bossesBeaten.size(), director.bosses.size());
  EXPECT_GT(r.steps, 8 * 60 - 5);
  // The death screen staying up writes nothing more.
  g.Seconds(3);
  EXPECT_EQ(g.history().Last(10).size(), 1u);

  // Continued: the same row, now with the later death's figures.
  g.AdvertWillComplete();
  g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
  ASSERT_TRUE(g.ui().runContinued());
  g.Seconds(2);
  // Marked continued at once, so a session ended mid-run still says it.
  runs = g.history().Last(10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].continued);
  EXPECT_EQ(runs[0].distance, r.distance);
  g.Die();
  runs = g.history().Last(10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].id, r.id);
  EXPECT_TRUE(runs[0].continued);
  EXPECT_GT(runs[0].steps, r.steps);
  EXPECT_GE(runs[0].distance, r.distance);

  // A run started again is a row of its own.
  g.ui().Restart();
  g.Steps(2);
  g.find("EnemySpawner").SetActive(false);
  g.Die();
  runs = g.history().Last(10);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[1].continued);
  EXPECT_LT(runs[1].steps, 60);
}

TEST(RunHistoryWriter, ARunLeftFromItsPauseMenuIsNoFinishedRun) {
  History g;
  g.StartRun();
  g.Seconds(2);
  g.ui().Pause();
  g.ui().BackToMenu();
  g.Steps(2);
  EXPECT_TRUE(g.history().Last(10).empty());
}

}  // namespace
