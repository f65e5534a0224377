// Every boss's fight can be won: the autopilot, seeded, plays the shipped run
// from just short of 250 m against each of them in turn and shoots it down. A fight that cannot be won (a boss out of bullet reach, one
// that never settles, a burn or a rain that never ends) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bot/bot.h"
#include "support/game_fixture.h"

namespace {

// Seconds of play the bot needs to win against `kind` on this seed, or -1.
double BotBeats(const std::string& kind, std::uint64_t seed) {
  testing_support::GameFixture g(seed);
  g.StartRun();
  auto* director = &g.director();
  g.OnlyBoss(kind);
  gl::Ref<gl::Object> run = &director->object();
  gl::Vec3 p = g.player().object().Position();
  g.player().object().SetPosition({static_cast<float>(245 * 3 - g.s().origin().x), p.y, p.z});
  game::Bot bot(seed);
  for (std::uint64_t step = 1; step < 60 * 180; ++step) {
    g.t.engine.Step(bot.Next(g.t.engine, step));
    if (!run) return -1;  // the run ended: a new scene without this boss
    if (director->bossesBeaten() > 0) return static_cast<double>(step) / 60;
  }
  return -1;
}

TEST(BossFights, TheBotShootsDownEveryBoss) {
  for (const char* kind : {"Hunter", "Nya", "Spider"}) {
    int won = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u})
      if (BotBeats(kind, seed) > 0) ++won;
    EXPECT_GE(won, 3) << kind << ": won on " << won << " of 4 seeds";
  }
}

}  // namespace
