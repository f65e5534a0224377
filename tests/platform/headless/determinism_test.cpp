// The same seed and input give the same run; a recorded log replays to the same state.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/headless/headless_runner.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Drifts at random, and jumps to each touch: enough to make input and random draws matter.
class Wanderer : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Wanderer>& f) { f.Value("hops", &Wanderer::hops); }
  void OnFrame() override {
    gl::Vec3 p = object().Position();
    // Makes one draw every frame whether or not there is a touch, so the position depends on the
    // seed and on how many frames have run.
    p.x += scene().random().Range(-1.0f, 1.0f) * scene().FrameTime();
    // Only the start of a touch counts, so a finger held down does not hop again. A tap at y 720
    // puts the object at 7.2; if two touches begin in one frame, both are counted and the later
    // one sets the height.
    for (const auto& t : scene().input().touches())
      if (t.phase == gl::TouchPhase::Began) p.y = t.position.y / 100, ++hops;
    object().SetPosition(p);
  }
  int hops = 0;
};

// Built once, on the first call, and kept until the process ends, because engines are handed its
// address. Wanderer has to be registered here for a scene document to name it as a type.
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Wanderer>("Wanderer");
    return reg;
  }();
  return r;
}

// Input sources draw from a random source of their own: the game's stream must
// be the same whether the input is live or replayed.
gl::HeadlessRunner::InputSource RandomTaps() {
  // The source is held by value and changes as it draws, hence mutable. Every call to RandomTaps
  // starts again from 99, so separate runs get the same taps at steps 37, 74 and so on, up to 370
  // in a run of 400.
  return [own = gl::Random(99)](gl::Engine&, std::uint64_t step) mutable {
    gl::InputFrame f;
    // Values in braces are evaluated from left to right, so x is drawn before y on every compiler.
    // In a plain function call that order would not be fixed.
    if (step % 37 == 0) f.touches.push_back({0, {own.Range(0.0f, 1280.0f), own.Range(0.0f, 720.0f)}, gl::TouchPhase::Began});
    return f;
  };
}

// Each call builds an engine of its own, so nothing carries over from one run to the next. The
// result depends on the seed, the options and the optional taps, and is the hash the runner gives
// at the end.
std::uint64_t RunOnce(std::uint64_t seed, const gl::HeadlessOptions& o, bool withSource) {
  TestEngine t{seed, &Registry()};
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "W", "behaviours": [{"type": "Wanderer"}]}]})");
  EXPECT_EQ(t.engine.LoadScene(0), "");
  gl::HeadlessRunner runner(t.engine, o);
  if (withSource) runner.SetInputSource(RandomTaps());
  return runner.Run().hash;
}

TEST(Determinism, SameSeedAndInputGiveTheSameHashAndOtherSeedsDiffer) {
  gl::HeadlessOptions o;
  o.steps = 400;
  EXPECT_EQ(RunOnce(11, o, true), RunOnce(11, o, true));
  // The taps are the same in both runs, so only the engine's seed can make the hashes differ.
  EXPECT_NE(RunOnce(11, o, true), RunOnce(12, o, true));
}

TEST(Determinism, RecordThenReplayGivesTheSameHash) {
  // The process id keeps two test processes running at the same time from writing to the same log.
  auto log = std::filesystem::temp_directory_path() / ("gravelock-replay-" + std::to_string(::getpid()) + ".log");
  gl::HeadlessOptions rec;
  rec.steps = 400;
  rec.record = log.string();
  std::uint64_t recorded = RunOnce(5, rec, true);
  gl::HeadlessOptions rep;
  rep.steps = 400;
  rep.replay = log.string();
  // The replay draws no taps of its own, yet lands in the same state.
  EXPECT_EQ(RunOnce(5, rep, false), recorded);
  std::filesystem::remove(log);
}

TEST(InputLog, WritesWhatItReadsAndNamesTheLineOfABadEntry) {
  gl::InputLog log;
  gl::InputFrame f;
  f.touches.push_back({1, {10.5f, 20}, gl::TouchPhase::Moved});
  f.keysDown.push_back(gl::Key::S);
  f.nav = {gl::Nav::Down, gl::Nav::Press, gl::Nav::Back, gl::Nav::Up, gl::Nav::Left, gl::Nav::Right};
  f.pad = true;
  f.focusLost = true;
  log.Record(3, f);
  gl::InputLog back = gl::InputLog::Parse(log.Write(), "x.log");
  EXPECT_EQ(back.At(3), f);
  // A step without an entry gives an empty frame, so what was recorded at step 3 does not linger
  // into step 4.
  EXPECT_TRUE(back.At(4).empty());
  // The run's length travels with the log.
  log.steps = 50;
  EXPECT_EQ(gl::InputLog::Parse(log.Write(), "x.log").Length(), 50u);
  // Faults on the second line follow a good header, since a bad header is refused first. Steps
  // count from 1, so 0 is refused along with -1, and +3 is refused for its sign although its value
  // would do. A number too large for 64 bits has a message of its own.
  const std::pair<const char*, const char*> bad[] = {
      {"nonsense\n", "x.log: line 1: expected \"gravelock-input 1\""},
      {"gravelock-input 1\n5 touch 0 hover 1 2\n", "x.log: line 2: unknown touch phase \"hover\""},
      {"gravelock-input 1\n5 key Q\n", "x.log: line 2: unknown key \"Q\""},
      {"gravelock-input 1\n5 nav sideways\n", "x.log: line 2: unknown move \"sideways\" (up, down, left, right, press or back)"},
      {"gravelock-input 1\n5 pad A\n", "x.log: line 2: unexpected \"A\" at the end of the line"},
      {"gravelock-input 1\nscreen 0 720\n", "x.log: line 2: expected \"screen WIDTH HEIGHT\""},
      {"gravelock-input 1\nsoon key S\n", "x.log: line 2: expected a step number, got \"soon\""},
      {"gravelock-input 1\n-1 key S\n", "x.log: line 2: expected a step number from 1, got \"-1\""},
      {"gravelock-input 1\n+3 key S\n", "x.log: line 2: expected a step number from 1, got \"+3\""},
      {"gravelock-input 1\n0 key S\n", "x.log: line 2: expected a step number from 1, got \"0\""},
      {"gravelock-input 1\n99999999999999999999999 key S\n", "x.log: line 2: step number \"99999999999999999999999\" is too large"},
      {"gravelock-input 1\n5 key S S\n", "x.log: line 2: unexpected \"S\" at the end of the line"},
      {"gravelock-input 1\n5 touch 0 began 1 2 3\n", "x.log: line 2: unexpected \"3\" at the end of the line"},
      {"gravelock-input 1\n5 quit now\n", "x.log: line 2: unexpected \"now\" at the end of the line"},
      {"gravelock-input 1\nscreen 1280 720 24\n", "x.log: line 2: unexpected \"24\" at the end of the line"},
      {"gravelock-input 1 extra\n", "x.log: line 1: unexpected \"extra\" at the end of the line"},
      {"gravelock-input 1\nsteps -4\n", "x.log: line 2: expected a step number from 1, got \"-4\""},
      {"gravelock-input 1\nsteps 10\n20 key S\n", "x.log: line 2: the run ends at step 10 but there is input at step 20"},
  };
  for (auto [text, message] : bad) {
    try {
      gl::InputLog::Parse(text, "x.log");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const gl::DataError& e) {
      // The whole message is compared, line number included, so a change of wording in the parser
      // has to be made in the table too.
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(InputLog, AFolderIsNamedAsAFolderNotAnEmptyLog) {
  // The system's temporary folder already exists, so there is nothing to create or clean up. On
  // Linux a folder can be opened as a stream and fails only when read, which is how it could be
  // taken for an empty file.
  auto folder = std::filesystem::temp_directory_path();
  try {
    gl::InputLog::Load(folder.string());
    ADD_FAILURE() << "a folder loaded as an input log";
  } catch (const gl::DataError& e) {
    EXPECT_EQ(std::string(e.what()), folder.string() + ": is a folder, not an input log");
  }
}

}  // namespace
