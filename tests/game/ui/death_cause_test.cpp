// The death screen names what ended the run: each way of dying by the hits its
// hazard deals, shown in both death menus' titles and the state dump; a hold
// the monster ends names the hold; a boss names itself; a new best distance
// gets its line and sound, a death short of it shows the best to beat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "game/bosses/boss_manager.h"
#include "game/registry.h"
#include "support/game_fixture.h"

namespace {

using game::HitKind;
using testing_support::GameFixture;

struct Dying : GameFixture {
  Dying() {
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the blows of the case
  }
  // Deals the hit until the player dies (each blow once its protection has worn off).
  void KillWith(const game::Hit& hit) {
    for (int i = 0; i < 20 && player().health() >= 1; ++i) {
      player().GrantInvulnerability(0);
      player().TakeHit(hit);
      Steps(1);
    }
    ASSERT_LT(player().health(), 1);
  }
  void UntilDeathMenu() { Seconds(2.6); }
  // A fight with the named boss of the director's list.
  void FightWith(const std::string& name) {
    OnlyBoss(name);
    ASSERT_EQ(director().bosses.size(), 1u) << name;
    director().StartBoss();
    Steps(1);
    // The boss's health bar wears its name.
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(text("Canvas/BossHealth/Name"), upper);
  }
};

TEST(DeathCause, EachWayOfDyingIsNamedOnTheDeathScreenAndInTheDump) {
  struct Case {
    const char* what;
    std::function<void(Dying&)> die;
    const char* cause;
    const char* title;
  } cases[] = {
      {"the monster catches a running player", [](Dying& g) { g.KillWith({HitKind::Monster, "BigMonster"}); },
       "caught", "CAUGHT!"},
      {"a melee enemy's blows", [](Dying& g) { g.KillWith({HitKind::Melee, "Zombie"}); }, "held", "HELD DOWN!"},
      {"the monster catches a player an enemy holds",
       [](Dying& g) {
         g.player().StopPlayer();
         g.KillWith({HitKind::Monster, "BigMonster"});
       },
       "held", "HELD DOWN!"},
      {"an enemy's bullets", [](Dying& g) { g.KillWith({HitKind::Bullet, "Bone"}); }, "shot", "SHOT DOWN!"},
      {"traps", [](Dying& g) { g.KillWith({HitKind::Trap, "fire"}); }, "trapped", "TRAPPED!"},
      {"a fire that burns", [](Dying& g) { g.KillWith({HitKind::Burn, "Nya"}); }, "burnt", "BURNT!"},
      {"the monster catches a webbed player",
       [](Dying& g) {
         g.player().WebHold();
         g.KillWith({HitKind::Monster, "BigMonster"});
       },
       "webbed", "WEBBED!"},
      {"the Hunter's fireballs",
       [](Dying& g) {
         g.FightWith("Hunter");
         g.KillWith({HitKind::BossShot, "Fireball"});
       },
       "Hunter", "THE HUNTER GOT YOU!"},
      {"the Hunter's rush",
       [](Dying& g) {
         g.FightWith("Hunter");
         g.KillWith({HitKind::Touch, "Hunter"});
       },
       "Hunter", "THE HUNTER GOT YOU!"},
      {"the Spider's shots",
       [](Dying& g) {
         g.FightWith("Spider");
         g.KillWith({HitKind::BossShot, "Venom"});
       },
       "Spider", "THE SPIDER GOT YOU!"},
  };
  for (auto& c : cases) {
    Dying g;
    EXPECT_EQ(game::RunFigures(g.s())["deathCause"], "none") << c.what;
    c.die(g);
    EXPECT_EQ(game::RunFigures(g.s())["deathCause"], c.cause) << c.what;
    g.UntilDeathMenu();
    ASSERT_TRUE(g.shown("Canvas/WinMenuAds")) << c.what;
    EXPECT_EQ(g.text("Canvas/WinMenuAds/Panel/Title"), c.title) << c.what;
    EXPECT_EQ(g.text("Canvas/WinMenu/Panel/Title"), c.title) << c.what;
  }
}

TEST(DeathCause, AContinuedRunForgetsTheFirstDeathsCause) {
  Dying g;
  g.AdvertWillComplete();
  g.KillWith({HitKind::Bullet, "Bone"});
  g.UntilDeathMenu();
  g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
  g.Steps(1);
  ASSERT_GE(g.player().health(), 1);
  EXPECT_EQ(game::RunFigures(g.s())["deathCause"], "none") << "alive again";
  g.KillWith({HitKind::Trap, "stone"});
  g.UntilDeathMenu();
  ASSERT_TRUE(g.shown("Canvas/WinMenu"));
  EXPECT_EQ(g.text("Canvas/WinMenu/Panel/Title"), "TRAPPED!");
}

TEST(DeathCause, ANewBestGetsItsLineAndSoundAndAShortRunShowsTheBestToBeat) {
  for (bool beaten : {true, false}) {
    GameFixture g;
    g.progress().OfferDistance(beaten ? 5 : 500);
    g.StartRun();
    g.Seconds(6);
    const int metres = g.ui().currentDistance();
    ASSERT_GT(metres, 5);
    g.player().TakeHit({HitKind::Monster, "BigMonster"});
    g.Steps(1);
    auto* sound = g.find("UISounds/NewBest").Get<gl::AudioSource>();
    EXPECT_FALSE(sound->isPlaying()) << "not before the death menu";
    g.Seconds(2.6);
    EXPECT_EQ(game::RunFigures(g.s())["newBest"], beaten);
    const std::string line = g.text("Canvas/WinMenuAds/Panel/BestLine");
    if (beaten) {
      EXPECT_EQ(line, "NEW BEST!");
      EXPECT_TRUE(sound->isPlaying());
    } else {
      EXPECT_EQ(line, "BEST: 500 m");
      EXPECT_FALSE(sound->isPlaying());
    }
  }
}

}  // namespace
