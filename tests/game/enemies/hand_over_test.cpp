// Enemies, traps and loot are made at run time and handed the player and the
// camera by their maker. One copied without that hand-over stops at its first
// step with a message naming it, instead of running on with no player.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

TEST(HandOver, ARunTimeObjectMadeWithoutItStopsAtItsStartNamingItself) {
  const char* const made[] = {"enemies/melee_mansion", "enemies/ranged_mansion", "traps/fire", "loot/medium_money"};
  for (const char* tmpl : made) {
    SCOPED_TRACE(tmpl);
    GameFixture g;
    g.StartRun();
    const gl::Vec3 p = g.player().object().Position();
    const std::string name = g.s().Instantiate(*g.t.engine.assets().Template(tmpl), {p.x + 6, p.y, 0}, 0)->name();
    try {
      g.Steps(1);
      ADD_FAILURE() << "it ran without the player and the camera";
    } catch (const std::logic_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(name + ": ", 0), 0u) << what;
      EXPECT_NE(what.find("made without the player and the camera"), std::string::npos) << what;
    }
  }
}

TEST(HandOver, MadeAsTheGameMakesThemTheyRun) {
  GameFixture g;
  g.StartRun();
  const gl::Vec3 p = g.player().object().Position();
  for (const char* tmpl : {"enemies/melee_mansion", "enemies/ranged_mansion", "traps/fire", "loot/medium_money"})
    g.Make(tmpl, {p.x + 6, p.y, 0});
  EXPECT_NO_THROW(g.Steps(10));
}

}  // namespace
