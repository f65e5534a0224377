// Watching the best run again: a run that sets a new best is kept beside the
// save with all it began from, and played again it ends exactly as it did,
// also when it began from the menu after other runs (whose draws moved the
// random source on). Watching writes nothing to the progress or the history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/bot/bot.h"
#include "game/ui/menu_manager.h"
#include "platform/headless/best_run.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;
using testing_support::ReadFile;
using testing_support::TempDir;

constexpr const char* kVersion = "test";

// A player (the bot) at the game from its menu, with the window's advert network.
struct Session {
  explicit Session(const fs::path& file) : tape(game::BestRunTape(file, GRAVELOCK_ASSETS, kVersion)), bot(11) {
    g.t.ads.UseDesktopRules();
    g.t.engine.SetSceneWatch(&tape);
  }
  ~Session() { g.t.engine.SetSceneWatch(nullptr); }
  // Plays until a run is up, then `steps` of it; returns the run's summary line as it stands.
  std::string PlayRun(int steps) {
    while (!g.t.engine.hasScene() || g.s().buildIndex() != game::kRunScene) Step();
    const int loads = g.t.engine.sceneLoads();
    for (int i = 0; i < steps; ++i) Step();
    EXPECT_EQ(g.t.engine.sceneLoads(), loads) << "the run was left before its end";
    gl::HeadlessResult r;
    r.steps = static_cast<std::uint64_t>(steps);
    r.scene = g.s().buildIndex();
    r.hash = g.t.engine.StateHash();
    return gl::SummaryLine(r, game::SummaryFields(g.s()));
  }
  // The run ends as a player leaves it: the menu comes.
  void BackToMenu() { ASSERT_EQ(g.t.engine.LoadScene(game::kMenuScene), ""); }
  void Step() { g.t.engine.Step(bot.Next(g.t.engine, ++step)); }

  GameFixture g;
  gl::RunTape tape;
  game::Bot bot;
  std::uint64_t step = 0;
};

TEST(WatchBestRun, ARunBegunFromTheMenuAfterAnotherIsKeptAndPlaysAgainToTheSameSummaryAndHash) {
  TempDir dir("watch");
  const fs::path file = dir.path / "progress.db.best-run";
  Session s(file);
  ASSERT_EQ(s.g.t.engine.LoadScene(game::kMenuScene), "");
  // 1. A first run sets the first best; a second, begun from the menu after it, goes farther.
  s.PlayRun(400);
  s.BackToMenu();
  ASSERT_EQ(s.tape.kept(), 1);
  const gl::Random::Words firstStart = gl::BestRun::Parse(ReadFile(file), file.string()).start.random;
  const std::string played = s.PlayRun(1500);
  s.BackToMenu();
  ASSERT_EQ(s.tape.kept(), 2) << "the second run beat the first one's best";
  const gl::BestRunRead read = gl::ReadBestRun(file, gl::PlayFingerprint(GRAVELOCK_ASSETS, kVersion), kVersion);
  ASSERT_EQ(read.kind, gl::BestRunRead::Kind::kReady) << read.message;
  const gl::BestRun& best = *read.run;
  EXPECT_EQ(best.summary, played);
  EXPECT_NE(best.start.random, firstStart) << "the second run began where the first run's draws left the source";
  EXPECT_NE(best.start.random, gl::Random(7).words());
  // 2. Watching it: the same summary line and hash, and the save as it was.
  const auto progressBefore = s.g.t.store.values();
  const std::size_t runsBefore = s.g.t.engine.services().history->Last(100).size();
  gl::BestRunReplay replay(testing_support::GameRegistry(), s.g.t.engine.services(), s.g.t.engine.options(), best);
  ASSERT_EQ(replay.Begin(), "");
  while (!replay.done()) replay.Step();
  EXPECT_EQ(gl::SummaryLine(replay.Result(), game::SummaryFields(replay.engine().scene())), played);
  EXPECT_EQ(s.g.t.store.values(), progressBefore) << "no coins, no best distance, no first-run flag";
  EXPECT_EQ(s.g.t.engine.services().history->Last(100).size(), runsBefore) << "no history row";
  EXPECT_EQ(s.tape.kept(), 2) << "a watch is not a run of the player's";
  // 3. A shorter run than the best leaves the kept one byte for byte.
  const std::string kept = ReadFile(file);
  s.PlayRun(60);
  s.BackToMenu();
  EXPECT_EQ(s.tape.kept(), 2);
  EXPECT_EQ(ReadFile(file), kept);
}

// A page can be closed on the death screen, with no scene left: the run on
// screen is kept as far as it has come, plays again to where it stood, and the
// run's end replaces it; keeping again with nothing played writes nothing.
TEST(WatchBestRun, ARunKeptSoFarPlaysAgainToWhereItStoodAndItsEndReplacesIt) {
  TempDir dir("watch_so_far");
  const fs::path file = dir.path / "progress.db.best-run";
  Session s(file);
  ASSERT_EQ(s.g.t.engine.LoadScene(game::kMenuScene), "");
  s.tape.KeepSoFar(s.g.t.engine);
  EXPECT_FALSE(fs::exists(file)) << "nothing is kept from the menu";
  const std::string soFar = s.PlayRun(400);
  s.tape.KeepSoFar(s.g.t.engine);
  ASSERT_EQ(s.tape.kept(), 1);
  const std::string keptSoFar = ReadFile(file);
  s.tape.KeepSoFar(s.g.t.engine);
  EXPECT_EQ(s.tape.kept(), 1) << "kept again with no step played";
  const gl::BestRun part = gl::BestRun::Parse(keptSoFar, file.string());
  EXPECT_EQ(part.summary, soFar);
  gl::BestRunReplay replay(testing_support::GameRegistry(), s.g.t.engine.services(), s.g.t.engine.options(), part);
  ASSERT_EQ(replay.Begin(), "");
  while (!replay.done()) replay.Step();
  EXPECT_EQ(gl::SummaryLine(replay.Result(), game::SummaryFields(replay.engine().scene())), soFar);
  // The run goes on, recorded from its start, and its end is what stays.
  for (int i = 0; i < 600; ++i) s.Step();
  ASSERT_EQ(s.g.s().buildIndex(), game::kRunScene) << "the run was left before its end";
  s.BackToMenu();
  EXPECT_EQ(s.tape.kept(), 2);
  EXPECT_EQ(gl::BestRun::Parse(ReadFile(file), file.string()).input.steps, 1000u);
}

// The menu's button: it asks the window to play the best run when there is
// one this build can replay, and otherwise says why not on the menu.
TEST(WatchBestRun, TheMenusButtonAsksForTheWatchOrSaysWhyItCannot) {
  TempDir dir("watch_menu");
  const fs::path file = dir.path / "progress.db.best-run";
  GameFixture g;
  gl::BestRunFile shelf(file, GRAVELOCK_ASSETS, kVersion, true);
  g.t.engine.services().bestRun = &shelf;
  ASSERT_EQ(g.t.engine.LoadScene(game::kMenuScene), "");
  g.Steps(2);
  auto click = [&] {
    g.find("Canvas/MainPanel/WatchBest").Get<gl::UiButton>()->Click();
    g.Steps(2);
  };
  std::string problem;
  // Nothing kept yet.
  click();
  EXPECT_TRUE(g.shown("Canvas/Message"));
  EXPECT_NE(g.text("Canvas/Message/Text").find("Set a new best distance"), std::string::npos) << g.text("Canvas/Message/Text");
  EXPECT_FALSE(shelf.TakeAsk(&problem));
  g.Seconds(3);
  // Kept by another build: said, not played.
  gl::BestRun other;
  other.version = "another";
  other.fingerprint = "0123456789abcdef";
  other.start.scene = game::kRunScene;
  other.start.random = gl::Random(3).words();
  other.start.storeStatus = "ok";
  other.summary = "steps=1 scene=1 hash=0000000000000000";
  other.input.steps = 1;
  std::ofstream(file) << other.Write();
  click();
  EXPECT_NE(g.text("Canvas/Message/Text").find("another version"), std::string::npos) << g.text("Canvas/Message/Text");
  EXPECT_FALSE(shelf.TakeAsk(&problem));
  g.Seconds(3);
  // This build's: asked for, and handed to the window once.
  other.version = kVersion;
  other.fingerprint = shelf.fingerprint();
  std::ofstream(file) << other.Write();
  click();
  EXPECT_FALSE(g.shown("Canvas/Message"));
  const std::optional<gl::BestRun> asked = shelf.TakeAsk(&problem);
  ASSERT_TRUE(asked) << problem;
  EXPECT_EQ(asked->start.random, other.start.random);
  EXPECT_FALSE(shelf.TakeAsk(&problem));
}

}  // namespace
