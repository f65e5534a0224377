// A pad's walk through the menu is input of the steps like a tap: recorded, it
// replays to the same purchase and the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game/state/progress.h"
#include "platform/headless/headless_runner.h"
#include "support/game_fixture.h"

namespace {

// The walk: the ring shown, left to the shop's button, into the shop, over the
// active row to the nearest offer, bought.
gl::HeadlessRunner::InputSource PadWalk() {
  return [](gl::Engine&, std::uint64_t step) {
    gl::InputFrame f;
    static const std::pair<std::uint64_t, gl::Nav> walk[] = {{10, gl::Nav::Down}, {12, gl::Nav::Left}, {14, gl::Nav::Press},
                                                             {16, gl::Nav::Left}, {18, gl::Nav::Left}, {20, gl::Nav::Left},
                                                             {22, gl::Nav::Press}};
    for (auto [at, move] : walk)
      if (step == at) f.nav.push_back(move), f.pad = true;
    return f;
  };
}

struct Walk {
  std::uint64_t hash = 0;
  int bought = 0;
};

Walk WalkOnce(const gl::HeadlessOptions& o, bool live) {
  testing_support::GameFixture g;
  g.progress().SetCoins(1000);
  EXPECT_EQ(g.t.engine.LoadScene(0), "");
  gl::HeadlessRunner runner(g.t.engine, o);
  if (live) runner.SetInputSource(PadWalk());
  const std::uint64_t hash = runner.Run().hash;
  return {hash, g.t.store.GetInt(game::ItemOwnedKey(0))};
}

TEST(PadWalk, AWalkRecordedReplaysToTheSamePurchaseAndState) {
  const auto log = std::filesystem::temp_directory_path() / ("gravelock-pad-walk-" + std::to_string(::getpid()) + ".log");
  gl::HeadlessOptions rec;
  rec.steps = 40;
  rec.record = log.string();
  const Walk recorded = WalkOnce(rec, true);
  EXPECT_NE(recorded.bought, 0) << "the walk bought nothing";
  gl::HeadlessOptions rep;
  rep.steps = 40;
  rep.replay = log.string();
  const Walk replayed = WalkOnce(rep, false);
  EXPECT_EQ(replayed.bought, recorded.bought);
  EXPECT_EQ(replayed.hash, recorded.hash);
  std::filesystem::remove(log);
}

}  // namespace
