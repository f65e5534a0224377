// The run's tally on the shipped run scene: every shot that leaves the muzzle
// counts once, every enemy a player's bullet kills counts once, and the
// summary line and the state dump's figures show both.
#include <gtest/gtest.h>

#include "game/enemies/enemy_spawner.h"
#include "game/enemies/melee_enemy.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Tally : GameFixture {
  void Start() {
    StartRun();
    s().FindByName("EnemySpawner")->SetActive(false);  // each test places its own enemies
  }
};

TEST(RunTally, AShotIntoNothingCountsAShotAndNoKill) {
  Tally g;
  g.Start();
  g.Tap({1080, 300});
  g.Seconds(1);
  EXPECT_EQ(g.ui().shots(), 1);
  EXPECT_EQ(g.ui().kills(), 0);
  // A tap during the cooldown fires nothing, so it is no shot.
  g.Tap({1080, 300});
  g.Steps(2);
  g.Tap({1080, 300});
  g.Seconds(1);
  EXPECT_EQ(g.ui().shots(), 2);
}

TEST(RunTally, AKilledHolderCountsOneKillAndTheSummaryAndDumpShowIt) {
  Tally g;
  g.Start();
  const float px = g.player().object().Position().x;
  auto* m = g.Make("enemies/melee_mansion", {px - 6, -2, 0}).Get<game::MeleeEnemy>();
  m->SetDirection(1);
  for (int i = 0; i < 600 && !m->onPlayer(); ++i) g.Steps(1);
  ASSERT_TRUE(m->onPlayer());
  g.Tap({200, 300});
  g.Seconds(1);
  ASSERT_TRUE(m->dead());
  EXPECT_EQ(g.ui().kills(), 1);
  EXPECT_EQ(g.ui().shots(), 1);
  const std::string fields = game::SummaryFields(g.s());
  EXPECT_NE(fields.find(" kills=1 shots=1 "), std::string::npos) << fields;
  const nlohmann::json figures = game::RunFigures(g.s());
  EXPECT_EQ(figures["kills"], 1);
  EXPECT_EQ(figures["shots"], 1);
  // A new run starts its own tally.
  g.ui().Restart();
  g.Steps(2);
  EXPECT_EQ(g.ui().kills(), 0);
  EXPECT_EQ(g.ui().shots(), 0);
}

}  // namespace
