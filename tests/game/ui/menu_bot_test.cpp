// The bot between runs: it spends its coins in the shop, wears what it bought
// and picks an unlocked character, all through taps on the shipped menu.
#include <gtest/gtest.h>

#include "game/bot/bot.h"
#include "support/game_fixture.h"

namespace {

TEST(MenuBot, BuysWhatItCanAffordWearsItAndPlays) {
  testing_support::GameFixture g(11);
  game::Bot bot(11);
  g.t.store.SetInt("COINS", 700);
  g.progress().Unlock(game::kWitch);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  std::uint64_t step = 0;
  int bought = 0;
  for (; step < 60 * 60 && g.s().buildIndex() == 0; ++step) g.t.engine.Step(bot.Next(g.t.engine, step));
  ASSERT_EQ(g.s().buildIndex(), 1) << "the bot went on to run";
  int active = 0;
  for (int slot = 0; slot < game::kSlotCount; ++slot)
    if (g.progress().ItemInSlot(slot) != game::kNoItem) {
      ++bought;
      active += slot >= game::kFirstActiveSlot;
    }
  EXPECT_GE(bought, 2) << "700 coins buy at least two of the cheap items";
  EXPECT_EQ(active, bought) << "everything bought is worn while active slots are free";
  EXPECT_LT(g.progress().Coins(), 150) << "it spent what it could";
  EXPECT_TRUE(g.progress().SelectedCharacter() == game::kDetective || g.progress().SelectedCharacter() == game::kWitch);
}

}  // namespace
