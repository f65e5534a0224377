// The state dump and the headless runner's capture: what a dump shows of a tiny
// scene, that it is taken at the step asked for, that a replay runs its log's
// length, and the paths a run refuses to write to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_runner.h"
#include "platform/headless/output_path.h"
#include "platform/headless/state_dump.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestEngine;

// Counts its frames and the taps it sees: one tuning field, two of run state.
class Counter : public gl::Behaviour {
 public:
  // The call used decides where a member lands in the dump: Value puts speed under "fields", and
  // State puts frames and taps under "state". The test below compares both groups whole.
  static void Describe(gl::Fields<Counter>& f) {
    f.Value("speed", &Counter::speed);
    f.State("frames", &Counter::frames_);
    f.State("taps", &Counter::taps_);
  }
  void OnFrame() override {
    // Goes up once per step for an active object, so the number in a dump tells after which step
    // it was taken.
    ++frames_;
    for (const auto& t : scene().input().touches())
      if (t.phase == gl::TouchPhase::Began) ++taps_;
  }
  // The default differs from the 1.5 in the scene document, so a dump that shows 1.5 proves the
  // document's value was applied.
  float speed = 0;

 private:
  int frames_ = 0;
  int taps_ = 0;
};

const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Counter>("Counter");
    return reg;
  }();
  return r;
}

// Clock gives two coordinates and the dump shows three, with 0 for z. Hand is inactive yet must
// still appear in the dump and in the object count of 2.
constexpr const char* kScene = R"({"objects": [
  {"name": "Clock", "position": [2, 3], "behaviours": [{"type": "Counter", "speed": 1.5}],
   "children": [{"name": "Hand", "active": false}]}]})";

// A child's path is its parent's path, a slash and its own name, as in Clock/Hand. The result
// points into the given list, so the dump must outlive it and stay unchanged; null means no object
// has that path.
const gl::Json* Find(const gl::Json& objects, const std::string& path) {
  for (const auto& o : objects)
    if (o["path"] == path) return &o;
  return nullptr;
}

// A missing, empty or cut-off file makes parse throw, which fails the test at once and cannot pass
// for an empty dump.
gl::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return gl::Json::parse(in);
}

TEST(StateDump, ShowsEachObjectAndABehavioursFieldsAndRunStateFromItsTable) {
  TestEngine t{1, &Registry()};
  t.engine.assets().AddDocument("scenes/a.json", kScene);
  ASSERT_EQ(t.engine.LoadScene(0), "");
  t.Steps(4);
  gl::Json dump = gl::DumpScene(t.scene());
  const gl::Json* clock = Find(dump["objects"], "Clock");
  const gl::Json* hand = Find(dump["objects"], "Clock/Hand");
  // These two checks stop the test because the pointers are dereferenced right below.
  ASSERT_NE(clock, nullptr) << dump.dump(1);
  ASSERT_NE(hand, nullptr) << dump.dump(1);
  EXPECT_EQ((*clock)["active"], true);
  EXPECT_EQ((*hand)["active"], false);
  EXPECT_EQ((*clock)["position"], gl::Json::array({2.0, 3.0, 0.0}));
  ASSERT_EQ((*clock)["behaviours"].size(), 1u);
  const gl::Json& counter = (*clock)["behaviours"][0];
  EXPECT_EQ(counter["type"], "Counter");
  // The object is compared whole, so an extra entry would fail as well as a wrong one. The outer
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(counter["fields"], (gl::Json{{"speed", 1.5}}));
  EXPECT_EQ(counter["state"], (gl::Json{{"frames", 4}, {"taps", 0}}));
  // The text written for a person reads back as the same dump, figures and all.
  gl::Json full = gl::DumpState(t.engine, 4, [](gl::Scene&) { return gl::Json{{"menu", "none"}}; });
  EXPECT_EQ(gl::Json::parse(gl::StateText(full)), full);
  EXPECT_EQ(full["run"]["menu"], "none");
}

TEST(StateDump, TheRunnerWritesItAtTheStepAskedForWithTheGamesFigures) {
  TempDir dir("dump");
  // Pairs the step asked for with the frames the dump must show. With no step given, the dump is
  // taken at the end, after 30; step 0 means the scene as loaded, before any frame has run.
  struct Case {
    std::optional<std::uint64_t> at;
    int frames;
  } cases[] = {{std::nullopt, 30}, {12, 12}, {1, 1}, {0, 0}};
  for (auto c : cases) {
    TestEngine t{1, &Registry()};
    t.engine.assets().AddDocument("scenes/a.json", kScene);
    ASSERT_EQ(t.engine.LoadScene(0), "");
    gl::HeadlessOptions o;
    o.steps = 30;
    o.at = c.at;
    // Every case writes to the same path, so from the second one on the runner must replace the
    // previous dump. The check of "step" below would fail if the old file stayed.
    o.state = (dir.path / "state.json").string();
    gl::HeadlessRunner runner(t.engine, o);
    runner.SetRunFigures([](gl::Scene& s) { return gl::Json{{"objects", s.ObjectCount()}}; });
    // Starts from the largest 64-bit value, which is no step of this run, so a hook that is never
    // called shows up as a mismatch even in the case of step 0.
    std::uint64_t captured = ~0ull;
    runner.SetCaptureHook([&](gl::Engine&, std::uint64_t step) { captured = step; });
    gl::HeadlessResult r = runner.Run();
    EXPECT_TRUE(r.captured);
    EXPECT_EQ(captured, static_cast<std::uint64_t>(c.frames));
    gl::Json dump = ReadJson(o.state);
    EXPECT_EQ(dump["step"], c.frames);
    EXPECT_EQ(dump["run"]["objects"], 2);
    EXPECT_EQ((*Find(dump["objects"], "Clock"))["behaviours"][0]["state"]["frames"], c.frames) << "at " << c.frames;
    // The runner's hash belongs to the end of the run. A dump taken at step 12 shows an earlier
    // state, so the two can be compared only when no step was given.
    if (!c.at) {
      EXPECT_EQ(dump["hash"], gl::HashText(r.hash)) << "the last step's dump is of the state the summary hashes";
    }
  }
}

TEST(StateDump, AReplayRunsTheLengthOfItsRecordingUnlessTold) {
  TempDir dir("length");
  const std::string log = (dir.path / "taps.log").string();
  // Takes the options by value and builds a new engine with seed 1 each time, so the recording and
  // its replays begin from the same state and differ only in where the input comes from.
  auto run = [&](gl::HeadlessOptions o, bool taps) {
    TestEngine t{1, &Registry()};
    t.engine.assets().AddDocument("scenes/a.json", kScene);
    EXPECT_EQ(t.engine.LoadScene(0), "");
    gl::HeadlessRunner runner(t.engine, o);
    if (taps)
      runner.SetInputSource([](gl::Engine&, std::uint64_t step) {
        gl::InputFrame f;
        if (step % 10 == 0) f.touches.push_back({0, {5, 5}, gl::TouchPhase::Began});
        return f;
      });
    return runner.Run();
  };
  gl::HeadlessOptions rec;
  rec.steps = 95;  // the last tap is at step 90: the run goes on after it
  rec.record = log;
  gl::HeadlessResult recorded = run(rec, true);
  gl::HeadlessOptions rep;
  rep.replay = log;
  gl::HeadlessResult replayed = run(rep, false);
  EXPECT_EQ(replayed.steps, 95u);
  EXPECT_EQ(replayed.hash, recorded.hash);
  // A length given in the options wins over the 95 in the log, so the replay stops early at 40.
  rep.steps = 40;
  EXPECT_EQ(run(rep, false).steps, 40u);
  // A log written by hand with no "steps" line ends at its last input.
  std::ofstream(log) << "gravelock-input 1\nscreen 1280 720\n7 key S\n";
  // Clears the 40 set above. If it stayed, it would decide the length again and the log's last
  // input at step 7 would not be tested.
  rep.steps.reset();
  EXPECT_EQ(run(rep, false).steps, 7u);
}

TEST(OutputPath, APathIsWrittenOnlyWhenItsFolderExistsAndItIsNewOrAPlainFile) {
  TempDir dir("paths");
  fs::create_directories(dir.path / "folder");
  // The lengths are given because the bytes contain zeros, at which a plain literal would end. The
  // 16 bytes are the signature and the start of the header chunk; the 17 after them fill its 13
  // bytes of data and 4 of checksum, so the mark can go right behind the header.
  std::ofstream(dir.path / "old.png") << gl::MarkPicture(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\1'));
  std::ofstream(dir.path / "notes.png") << "the user's own notes";
  // Opening the stream is enough to leave a file of no bytes. It carries no mark and is still
  // accepted, unlike notes.png, which has text in it.
  std::ofstream(dir.path / "empty.png");
  std::ofstream(dir.path / "file") << "not a folder";
  // An empty second string means that the path must be accepted. The relative name has no folder
  // part and so stands for the current folder, where no foreign file of that name may lie when the
  // test runs.
  const std::pair<std::string, std::string> cases[] = {
      {(dir.path / "new.png").string(), ""},
      {(dir.path / "old.png").string(), ""},
      {(dir.path / "empty.png").string(), ""},
      {(dir.path / "notes.png").string(), "did not write; it is left as it is"},
      {"relative-name.png", ""},
      {(dir.path / "folder").string(), "is a folder"},
      {(dir.path / "missing" / "x.png").string(), "there is no folder " + (dir.path / "missing").string()},
      {(dir.path / "file" / "x.png").string(), "is not a folder"},
      {"/dev/null", "is not a plain file"},
      {"", "an empty file name"},
  };
  for (const auto& [path, why] : cases) {
    std::string got = gl::CheckOutputPath(path, gl::OutputKind::kPicture);
    // Accepted paths need a comparison of their own: searching for an empty string succeeds in any
    // text, so the check below would pass even when the path was refused.
    if (why.empty()) {
      EXPECT_EQ(got, "") << path;
    } else {
      EXPECT_NE(got.find(why), std::string::npos) << path << ": " << got;
    }
  }
}

}  // namespace
