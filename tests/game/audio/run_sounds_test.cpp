// Every sound the fight was given is heard in play: a bot's run of a few
// minutes asks for the hit, the ricochet, the grab, the strike, the boss's
// warning, the Hunter's fireball and the monster's roar at least once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/bot/bot.h"
#include "platform/headless/headless_runner.h"
#include "support/game_fixture.h"

namespace {

TEST(RunSounds, ABotsRunHearsEverySoundOfTheFight) {
  const std::set<std::string> wanted = {"boss_warning", "bullet_hit",   "bullet_ricochet", "hunter_fireball",
                                        "melee_grab",   "melee_strike", "monster_roar"};
  std::set<std::string> heard;
  for (std::uint64_t seed : {2, 3, 4}) {
    testing_support::GameFixture g(seed);
    g.progress().SetFirstRunSeen();
    game::Bot bot(seed);
    gl::HeadlessOptions o;
    o.steps = 8 * 60 * 60;
    gl::HeadlessRunner runner(g.t.engine, o);
    runner.SetInputSource([&](gl::Engine& e, std::uint64_t step) { return bot.Next(e, step); });
    ASSERT_EQ(g.t.engine.LoadScene(0), "");
    runner.Run();
    for (const auto& p : g.t.audio.plays)
      if (wanted.count(p.clip)) heard.insert(p.clip);
    if (heard == wanted) break;
  }
  for (const std::string& clip : wanted) EXPECT_TRUE(heard.count(clip)) << clip << " is never played";
}

}  // namespace
