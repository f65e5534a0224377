// The run screen on the shipped run scene: distance, best, coins and their
// bonus, the monster marker, pause, the death screen and leaving a run.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// Each case is the player's x divided by three with the fraction dropped: 299.9 / 3 = 99.97 shows
// 99. The negative cases tell truncation from rounding down: -7 / 3 = -2.33 must give -2, where a
// floor would give -3.
TEST(RunScreen, DistanceIsWholeMetresTruncatedTowardZero) {
  struct Case {
    float x;
    int metres;
  } cases[] = {{0, 0}, {2.99f, 0}, {3, 1}, {299.9f, 99}, {-2.9f, 0}, {-3.1f, -1}, {-7, -2}};
  for (auto c : cases) {
    GameFixture g;
    g.StartRun();
    // The runner is stopped before being placed. At x = 2.99 even a tenth of a unit of running
    // during the step below would turn the expected 0 m into 1 m.
    g.StandStill();
    gl::Vec3 at = g.player().object().Position();
    g.player().object().SetPosition({c.x, at.y, at.z});
    g.Steps(1);
    EXPECT_EQ(g.ui().currentDistance(), c.metres) << "x=" << c.x;
    EXPECT_EQ(g.text("Canvas/Distance"), std::to_string(c.metres) + " m") << "x=" << c.x;
  }
}

TEST(RunScreen, TheBestDistanceIsStoredTheFrameItIsBeatenAndSurvivesAQuitMidRun) {
  GameFixture g;
  // A best of 20 m is 60 units. At a starting pace of about 6 units a second, two seconds cover
  // roughly 4 m and twelve at least 24 m, so the two waits below fall on either side of it.
  g.progress().OfferDistance(20);
  g.StartRun();
  g.Seconds(2);
  EXPECT_EQ(g.progress().BestDistance(), 20) << "not beaten yet";
  EXPECT_EQ(g.text("Canvas/Best"), "BEST: 20");
  g.Seconds(10);
  const int now = g.ui().currentDistance();
  ASSERT_GT(now, 20);
  // The app goes away mid-run: what was shown is what the store holds.
  g.progress().SetShouldOpenShop(true);
  // Quitting also resets the shop flag set just above. The best distance needs no help from the
  // quit, as it is offered while running.
  g.s().NotifyQuit();
  EXPECT_EQ(g.progress().BestDistance(), now);
  EXPECT_EQ(g.text("Canvas/Best"), "BEST: " + std::to_string(now));
  EXPECT_EQ(g.t.store.GetInt(game::keys::kShouldOpenShop), 0);
}

// The bonus is a percentage of each pick-up. Its whole part is paid at once and its fraction is
// added to a carry, which pays one coin only when it is above 1, not at 1. With 25 percent, three
// pick-ups of 10 earn 2.5 each: 12 with carry 0.5, 24 with carry 1.0, then the carry reaches 1.5,
// pays one and leaves 37 with 0.5.
TEST(RunScreen, TheMoneyBonusPaysWholeCoinsAndCarriesTheRest) {
  struct Case {
    bool half, quarter;
    std::vector<int> pickups;
    std::vector<int> coinsAfterEach;
    // What exceedMoney() must hold after the last pick-up. The fractions used are quarters and
    // halves, which floats hold exactly, so a carry of exactly 1.0 really tests the boundary.
    float carry;
  } cases[] = {
      {false, false, {10, 25}, {10, 35}, 0},
      {false, true, {10, 10, 10}, {12, 24, 37}, 0.5f},  // the carry of exactly 1.0 waits for more
      {true, false, {25, 25}, {37, 74}, 1.0f},  // 12.5 twice: a carry of 1.0 again
      {true, true, {10, 25, 50}, {17, 61, 148}, 0.75f},  // 1.25 pays one coin, keeps 0.25
      {false, true, {1, 1, 1, 1, 1}, {1, 2, 3, 4, 6}, 0.25f},
  };
  for (auto& c : cases) {
    GameFixture g;
    g.StartRun();
    // Bonuses add up: with both taken, a pick-up of 10 earns 75 percent, 7.5 more.
    if (c.half) g.ui().AddMoneyBonus(50);
    if (c.quarter) g.ui().AddMoneyBonus(25);
    int base = 0;
    for (std::size_t i = 0; i < c.pickups.size(); ++i) {
      g.ui().AddCoins(c.pickups[i]);
      base += c.pickups[i];
      EXPECT_EQ(g.ui().coins(), c.coinsAfterEach[i]) << "pick-up " << i << " half=" << c.half << " quarter=" << c.quarter;
    }
    EXPECT_FLOAT_EQ(g.ui().exceedMoney(), c.carry);
    // The bank grows by the base amounts only; the counter shows the run's coins.
    EXPECT_EQ(g.progress().Coins(), base);
    // coins() is right as soon as AddCoins returns, but the label is compared only after a step.
    g.Steps(1);
    EXPECT_EQ(g.text("Canvas/Coins"), std::to_string(c.coinsAfterEach.back()));
  }
}

// The marker moves left by about 6.364 for each unit of gap and is held at -800, which a gap of
// about 125.7 reaches. Without the limit, a gap of 400 would put it near -2545.
TEST(RunScreen, TheMonsterMarkerShowsTheGapAndStopsAtTheBarsEnd) {
  struct Case {
    float gap;      // world units between player and monster
    float markerX;  // the marker's offset on the bar
  } cases[] = {{10, -63.636f}, {100, -636.36f}, {125.7f, -800}, {400, -800}};
  for (auto c : cases) {
    GameFixture g;
    g.StartRun();
    g.StandStill();
    g.monster().object().SetPosition(g.player().object().Position() - gl::Vec3{c.gap, 0, 0});
    g.Steps(1);  // the run screen reads the gap before the monster moves
    EXPECT_NEAR(g.find("Canvas/DistanceBar/MonsterMarker").localPosition().x, c.markerX, 0.5f) << "gap " << c.gap;
  }
}

TEST(RunScreen, PauseHaltsTheRunUntilResumed) {
  GameFixture g;
  g.StartRun();
  g.Seconds(1);
  g.Key(gl::Key::Escape);
  EXPECT_TRUE(g.shown("Canvas/PauseMenu"));
  EXPECT_EQ(g.s().TimeScale(), 0);
  const float x = g.player().object().Position().x, monster = g.monster().object().Position().x;
  // These steps run with the time scale at 0, so the positions are compared for exact equality:
  // the smallest drift is a failure.
  g.Seconds(3);
  EXPECT_EQ(g.player().object().Position().x, x);
  EXPECT_EQ(g.monster().object().Position().x, monster);
  // The pause menu's own button resumes.
  g.find("Canvas/PauseMenu/Panel/Resume").Get<gl::UiButton>()->Click();
  EXPECT_FALSE(g.shown("Canvas/PauseMenu"));
  g.Seconds(1);
  // A second of running covers about 6 units, so asking for more than 3 proves movement while
  // leaving room for a slower start.
  EXPECT_GT(g.player().object().Position().x, x + 3);
}

TEST(RunScreen, DeathForcesRealTimeSoThePauseCannotOutlastIt) {
  GameFixture g;
  g.StartRun();
  g.Seconds(1);
  g.ui().Pause();
  // The hit lands while the game is paused, so the death itself has to bring the time scale back
  // to 1. Otherwise the wait for the death screen, counted in stopped time, could not end.
  g.player().TakeHit({game::HitKind::Monster, "test"});
  g.Steps(1);
  EXPECT_EQ(g.s().TimeScale(), 1);
  EXPECT_FALSE(g.shown("Canvas/PauseMenu"));
  EXPECT_FALSE(g.shown("Canvas/PauseButton"));
  // A pause asked for while dead does not hold: the death screen still comes.
  g.ui().Pause();
  g.Seconds(3);
  EXPECT_TRUE(g.shown("Canvas/WinMenuAds"));
}

TEST(RunScreen, TheDeathScreenWaitsThenShowsTheRunsFigures) {
  // When firstDeath is true, a death has already been used up, and the one measured below is the
  // second. The first death offers the advert menu, the second the plain one.
  for (bool firstDeath : {false, true}) {
    GameFixture g;
    g.StartRun();
    g.Seconds(5);
    g.ui().AddCoins(10);
    if (firstDeath) {  // the run was continued once already: die, watch the advert, go on
      g.AdvertWillComplete();
      g.player().TakeHit({game::HitKind::Monster, "test"});
      g.Seconds(3);
      g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
      ASSERT_TRUE(g.ui().runContinued());
      ASSERT_EQ(g.player().health(), g.player().startingHealth());
      EXPECT_FALSE(g.shown("Canvas/WinMenuAds"));
      g.Seconds(1);
    }
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Steps(1);
    EXPECT_TRUE(g.shown("Canvas/DeathOverlay"));
    // With the single step above, the menu must still be hidden about 2.42 seconds after the hit
    // and shown by about 2.62.
    g.Seconds(2.4);
    EXPECT_FALSE(g.shown("Canvas/WinMenu") || g.shown("Canvas/WinMenuAds")) << "too early";
    g.Seconds(0.2);
    const std::string menu = firstDeath ? "Canvas/WinMenu" : "Canvas/WinMenuAds";
    const std::string other = firstDeath ? "Canvas/WinMenuAds" : "Canvas/WinMenu";
    EXPECT_TRUE(g.shown(menu));
    EXPECT_FALSE(g.shown(other));
    EXPECT_EQ(g.text(menu + "/Panel/DeathDistance"), std::to_string(g.ui().currentDistance()) + " m");
    // Still 10 on the second pass, so continuing a run neither clears nor repeats its coins.
    EXPECT_EQ(g.text(menu + "/Panel/DeathCoins"), "10");
  }
}

TEST(RunScreen, FourHundredMetresUnlocksTheNextCharacterOnItsMap) {
  // An unlock needs both 400 m and the right pair: the detective in the laboratory earns the
  // professor, the professor in the cemetery earns the witch. The other rows miss by one metre, by
  // map, or have no next character, and get the usual advert menu.
  struct Case {
    int metres, character, map;
    const char* shown;
    int unlocked;  // -1: none
  } cases[] = {
      {400, game::kDetective, game::kLaboratory, "Canvas/ProfessorMenu", game::kProfessor},
      {399, game::kDetective, game::kLaboratory, "Canvas/WinMenuAds", -1},
      {400, game::kDetective, game::kCemetery, "Canvas/WinMenuAds", -1},
      {400, game::kProfessor, game::kCemetery, "Canvas/WitchMenu", game::kWitch},
      {399, game::kProfessor, game::kCemetery, "Canvas/WinMenuAds", -1},
      {400, game::kProfessor, game::kLaboratory, "Canvas/WinMenuAds", -1},
      {900, game::kWitch, game::kCemetery, "Canvas/WinMenuAds", -1},
  };
  for (auto c : cases) {
    GameFixture g;
    g.StartRun(c.map, c.character);
    g.StandStill();
    gl::Vec3 at = g.player().object().Position();
    // The extra half unit keeps the division clear of a whole number: 1200.5 / 3 = 400.17 gives
    // 400, and 1197.5 / 3 = 399.17 gives 399.
    g.player().object().SetPosition({c.metres * 3.0f + 0.5f, at.y, at.z});
    g.Steps(1);
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Seconds(3);
    const std::string where = std::to_string(c.metres) + " m, character " + std::to_string(c.character) + ", map " +
                              std::to_string(c.map);
    // All four menus are checked, so an unlock menu must replace the death menu, not open on top
    // of it.
    for (const char* menu : {"Canvas/ProfessorMenu", "Canvas/WitchMenu", "Canvas/WinMenu", "Canvas/WinMenuAds"})
      EXPECT_EQ(g.shown(menu), std::string(menu) == c.shown) << menu << " at " << where;
    // The character being played is skipped, since its own unlocked state says nothing about what
    // this run earned.
    for (int ch : {game::kProfessor, game::kWitch})
      if (ch != c.character) {
        EXPECT_EQ(g.progress().IsUnlocked(ch), ch == c.unlocked) << ch << " at " << where;
      }
    const auto& lines = g.t.log.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Unlock witch!"), c.unlocked == game::kWitch ? 1 : 0) << where;
  }
}

TEST(RunScreen, RestartAndBackToMenuLeaveTheRun) {
  struct Case {
    const char* button;
    int scene;
    int shopFlag;
  } cases[] = {{"Restart", 1, 0}, {"Menu", 0, 1}};
  for (auto c : cases) {
    GameFixture g(11);
    g.StartRun(game::kCaves);
    g.Seconds(2);
    g.AdvertWillComplete();
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Seconds(3);
    // The run is continued once so that the second death opens WinMenu, whose buttons are the ones
    // under test.
    g.find("Canvas/WinMenuAds/Panel/Continue").Get<gl::UiButton>()->Click();
    g.Seconds(1);
    g.player().TakeHit({game::HitKind::Monster, "test"});
    g.Seconds(3);
    ASSERT_TRUE(g.shown("Canvas/WinMenu"));
    g.ui().Pause();  // whatever the time scale was, the next scene runs in real time
    g.find(std::string("Canvas/WinMenu/Panel/") + c.button).Get<gl::UiButton>()->Click();
    g.Steps(1);
    EXPECT_EQ(g.s().buildIndex(), c.scene) << c.button;
    EXPECT_EQ(g.s().TimeScale(), 1) << c.button;
    EXPECT_EQ(g.t.store.GetInt(game::keys::kShouldOpenShop), c.shopFlag) << c.button;
    if (c.scene == 1) {
      g.Steps(1);
      EXPECT_EQ(g.player().health(), g.player().startingHealth()) << "a fresh run";
      EXPECT_FALSE(g.ui().runContinued()) << "a fresh run may be continued again";
    }
  }
}

// Forty restarts over four maps leave a given map undrawn with a chance of about 0.75^40, or 1 in
// 100,000. The fixed seed makes the outcome the same on each run.
TEST(RunScreen, RestartDrawsTheNextMapAtRandom) {
  GameFixture g(3);
  g.StartRun(game::kMansion);
  std::vector<int> seen(static_cast<std::size_t>(testing_support::ShippedCount("maps")));
  for (int i = 0; i < 40; ++i) {
    g.ui().Restart();
    g.Steps(1);
    // The stored map is used as an index without a check, so it must lie between 0 and the shipped
    // count less one.
    ++seen[g.progress().Map()];
  }
  for (int m = 0; m < testing_support::ShippedCount("maps"); ++m) EXPECT_GT(seen[static_cast<std::size_t>(m)], 0) << "map " << m << " never drawn";
}

TEST(RunScreen, TheMusicFadesToTheBossTrackAndBack) {
  GameFixture g;
  g.StartRun();
  g.Seconds(5);
  auto& ui = g.ui();
  // The pointer is taken once, before any swap, so the last check proves that the same track comes
  // back and not another one.
  gl::AudioSource* run = ui.musics[static_cast<std::size_t>(ui.currMusic())].get();
  EXPECT_NEAR(run->volume, ui.music_volume, 0.01f);
  EXPECT_NEAR(ui.boss_music->volume, 0, 0.01f);
  // The same call goes both ways: the first swap fades to the boss track, the second fades back.
  // Each is given five seconds to settle within 0.01.
  ui.SwapMusic();
  g.Seconds(5);
  EXPECT_NEAR(run->volume, 0, 0.01f);
  EXPECT_NEAR(ui.boss_music->volume, ui.boss_music_volume, 0.01f);
  EXPECT_TRUE(run->isPlaying()) << "the run track waits silently";
  ui.SwapMusic();
  g.Seconds(5);
  EXPECT_NEAR(run->volume, ui.music_volume, 0.01f);
}

TEST(RunScreen, LosingFocusClearsTheShopFlag) {
  GameFixture g;
  g.StartRun();
  g.progress().SetShouldOpenShop(true);
  g.s().NotifyFocusLost();
  EXPECT_EQ(g.t.store.GetInt(game::keys::kShouldOpenShop), 0);
}

TEST(MenuStandIn, ShowsTheBankAndStartsARunOnARandomMap) {
  GameFixture g;
  g.progress().AddCoins(120);
  ASSERT_EQ(g.t.engine.LoadScene(0), "");
  g.Steps(1);
  EXPECT_EQ(g.text("Canvas/Coins"), "120");
  EXPECT_TRUE(g.progress().IsUnlocked(game::kDetective)) << "everybody's first runner";
  // 99 is outside the range checked below, so the test fails if the button starts a run without
  // storing a map.
  g.t.store.SetInt(game::keys::kMap, 99);  // written by the button, not left over
  g.find("Canvas/Play").Get<gl::UiButton>()->Click();
  g.Steps(1);
  EXPECT_EQ(g.s().buildIndex(), 1);
  EXPECT_GE(g.t.store.GetInt(game::keys::kMap), 0);
  EXPECT_LT(g.t.store.GetInt(game::keys::kMap), testing_support::ShippedCount("maps"));
}

}  // namespace
