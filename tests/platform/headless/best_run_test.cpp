// The best run's file: what it keeps reads back as it was written, a damaged
// or foreign file is refused naming the file and the field, and a file from a
// build whose play may differ is told apart from one that can be replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/assets.h"
#include "platform/headless/best_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The shared starting run for the file tests. The damage test below edits its written text by
// exact match, so a value changed here, such as the store's MAP or the 900 steps, must be changed
// there too.
gl::BestRun Sample() {
  gl::BestRun run;
  run.version = "0.1.0";
  run.fingerprint = "00112233445566ff";
  run.start.scene = 1;
  // The words are written as 16 hex digits each, padded with zeros: 42 becomes 000000000000002a.
  // The all-ones word would come back changed if any step on the way held fewer than 64 bits or
  // treated the value as signed.
  run.start.random = {1, 0xffffffffffffffffULL, 0x0123456789abcdefULL, 42};
  run.start.timeScale = 1;
  run.start.device = gl::Device::Pad;  // the pad was used last as the run began
  run.start.adsReady = true;
  run.start.ads = "init=complete,load=loaded@30f";
  run.start.storeStatus = "ok";
  // The last value is the smallest 32-bit int. It is spelled as a subtraction because 2147483648
  // by itself does not fit an int.
  run.start.store = {{"BEST_DISTANCE", 12}, {"ITEM_OWNED_15", 3}, {"MAP", 2}, {"ODD", -2147483647 - 1}};
  run.summary = "steps=900 scene=1 distance=2 best=2 store=ok hash=ee69f2a66853a632";
  // The length agrees with steps=900 in the summary and leaves room for the input at step 12. An
  // input log whose input comes after its last step is refused when parsed.
  run.input.steps = 900;
  gl::InputFrame f;
  f.keysDown.push_back(gl::Key::S);
  f.touches.push_back({0, {900, 400}, gl::TouchPhase::Began});
  run.input.Record(12, f);
  return run;
}

// Binary mode keeps each newline as one byte on every platform. The stream is a temporary, so the
// file is flushed and closed when the statement ends and can be read on the next line. An existing
// file is replaced whole.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(BestRunFile, WhatIsKeptReadsBackAsItWasWritten) {
  const gl::BestRun run = Sample();
  const gl::BestRun back = gl::BestRun::Parse(run.Write(), "best");
  EXPECT_EQ(back.version, run.version);
  EXPECT_EQ(back.fingerprint, run.fingerprint);
  EXPECT_EQ(back.start.scene, 1);
  EXPECT_EQ(back.start.random, run.start.random);
  EXPECT_EQ(back.start.timeScale, 1);
  EXPECT_EQ(back.start.device, gl::Device::Pad);
  EXPECT_TRUE(back.start.adsReady);
  EXPECT_EQ(back.start.ads, run.start.ads);
  EXPECT_EQ(back.start.storeStatus, "ok");
  // The loop below indexes both lists by the same number, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(back.start.store.size(), run.start.store.size());
  for (std::size_t i = 0; i < run.start.store.size(); ++i) {
    EXPECT_EQ(back.start.store[i].key, run.start.store[i].key);
    EXPECT_EQ(back.start.store[i].value, run.start.store[i].value);
  }
  EXPECT_EQ(back.summary, run.summary);
  EXPECT_EQ(back.input.steps, 900u);
  EXPECT_EQ(back.input.At(12), run.input.At(12));
  // Writing the parsed run again must give the same text, which catches a loss in any written
  // field that the checks above do not compare.
  EXPECT_EQ(back.Write(), run.Write());
}

// Each damage names the file, the line and the field it spoiled.
TEST(BestRunFile, ADamagedFileIsRefusedNamingTheFileAndTheField) {
  const std::string good = Sample().Write();
  // Returns a copy of the good text with the first match of one piece swapped, so each case
  // carries a single fault. The pieces are picked to hit their own line: "steps 900" cannot match
  // the summary, which has "steps=900".
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    // If the format changes and the piece is no longer found, this reports which piece it was, and
    // the replace below then throws out_of_range. A case therefore cannot pass by testing
    // undamaged text.
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // Each case pairs a whole file's text with a part of the message it must cause. The faults go
  // beyond bad spelling: 99999999999 is a proper number but is above 2147483647, and the second
  // BEST_DISTANCE line is well formed but repeats a key.
  const struct {
    std::string text, says;
  } cases[] = {
      {"", "not a best run of this game"},
      {"gravelock-input 1\nscreen 1280 720\n", "not a best run of this game"},
      {replaced("random 0000000000000001", "random 1"), "field \"random\""},
      {replaced("random 0000000000000001 ffffffffffffffff 0123456789abcdef 000000000000002a",
                "random 0000000000000000 0000000000000000 0000000000000000 0000000000000000"),
       "field \"random\": all four words are 0"},
      {replaced("fingerprint 00112233445566ff", "fingerprint 00112233"), "field \"fingerprint\""},
      {replaced("version 0.1.0\n", ""), "field \"version\": missing"},
      {replaced("scene 1", "scene -1"), "field \"scene\""},
      {replaced("time-scale 1", "time-scale fast"), "field \"time-scale\""},
      {replaced("ads-ready 1", "ads-ready yes"), "field \"ads-ready\""},
      {replaced("device pad", "device joystick"), "field \"device\": expected pad or keys"},
      {replaced("ads init=complete,load=loaded@30f", "ads init=sometimes"), "field \"ads\""},
      {replaced("store MAP 2", "store MAP two"), "field \"store\": the value of MAP"},
      {replaced("store MAP 2", "store MAP 99999999999"), "field \"store\": the value of MAP"},
      {replaced("store MAP 2", "store BEST_DISTANCE 2"), "field \"store\": BEST_DISTANCE is given twice"},
      {replaced("summary steps=", "summary distance="), "field \"summary\""},
      {replaced("scene 1\n", "scene 1\nscene 1\n"), "field \"scene\": given twice"},
      {replaced("scene 1\n", "scene 1\nspeed 2\n"), "field \"speed\": not a field of a best run"},
      {good.substr(0, good.find("input\n")), "field \"input\": missing"},
      {replaced("steps 900\n", ""), "field \"input\": the input log does not say how long"},
      {replaced("12 key S", "12 key Tab"), "its input log"},
  };
  for (const auto& c : cases) {
    try {
      // The path is only a name for the messages here, since the text is passed in directly and no
      // such file has to exist.
      gl::BestRun::Parse(c.text, "/saves/progress.db.best-run");
      ADD_FAILURE() << "read a damaged file: " << c.says;
    } catch (const gl::DataError& e) {
      const std::string m = e.what();
      // A search from the back limited to position 0 can only match at the very start, so a result
      // of 0 means that the message begins with the file's name.
      EXPECT_EQ(m.rfind("/saves/progress.db.best-run", 0), 0u) << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
    }
  }
}

// Walks one path through the four answers in order: no file, ready, another build, damaged. The
// first read has to come before the Write, while nothing is there yet.
TEST(BestRunFile, AFileFromABuildWhosePlayDiffersIsToldApartAndNothingIsReplayed) {
  TempDir dir("best");
  const fs::path file = dir.path / "progress.db.best-run";
  EXPECT_EQ(gl::ReadBestRun(file, "00112233445566ff", "0.1.0").kind, gl::BestRunRead::Kind::kNone);
  Write(file, Sample().Write());
  const gl::BestRunRead same = gl::ReadBestRun(file, "00112233445566ff", "0.1.0");
  ASSERT_EQ(same.kind, gl::BestRunRead::Kind::kReady) << same.message;
  EXPECT_TRUE(same.run);
  // Each pair differs from the sample in one thing only, the fingerprint's last digit (ff against
  // fe) or the version. Either difference alone must be enough to hold the run back.
  for (const auto& [fingerprint, version] : {std::pair{"00112233445566fe", "0.1.0"}, std::pair{"00112233445566ff", "0.2.0"}}) {
    const gl::BestRunRead other = gl::ReadBestRun(file, fingerprint, version);
    EXPECT_EQ(other.kind, gl::BestRunRead::Kind::kOtherBuild);
    // The run is left empty along with the kind, so a caller that looks only at the run still has
    // nothing to replay.
    EXPECT_FALSE(other.run);
    EXPECT_NE(other.message.find(file.string() + ": was recorded by a build whose play differs"), std::string::npos) << other.message;
  }
  // A folder where the file would be is named and left alone.
  fs::remove(file);
  // The plain file has to be removed first, as a folder cannot be made under a name that is taken.
  fs::create_directory(file);
  const gl::BestRunRead folder = gl::ReadBestRun(file, "00112233445566ff", "0.1.0");
  EXPECT_EQ(folder.kind, gl::BestRunRead::Kind::kDamaged);
  EXPECT_NE(folder.message.find(file.string() + ": is not a plain file"), std::string::npos) << folder.message;
  EXPECT_TRUE(fs::is_directory(file));
}

// Changes one thing at a time and compares the result with an earlier fingerprint, so the order of
// the writes matters. The sounds are changed while the scene is still the first one; after the
// scene edit a match with the first value would no longer be expected.
TEST(BestRunFile, TheFingerprintFollowsTheVersionAndThePlaysDocumentsButNotTheSounds) {
  TempDir dir("assets");
  fs::create_directories(dir.path / "scenes");
  fs::create_directories(dir.path / "audio");
  Write(dir.path / "scenes" / "run.json", "{\"speed\": 1}");
  Write(dir.path / "audio" / "sounds.json", "{\"tune\": 1}");
  const std::string first = gl::PlayFingerprint(dir.path, "0.1.0");
  EXPECT_EQ(first.size(), 16u);
  // The same folder and version must give the same value twice. Without this, the checks for a
  // difference below would pass even for a value that changed on every call.
  EXPECT_EQ(gl::PlayFingerprint(dir.path, "0.1.0"), first);
  EXPECT_NE(gl::PlayFingerprint(dir.path, "0.1.1"), first);
  Write(dir.path / "audio" / "sounds.json", "{\"tune\": 2}");
  EXPECT_EQ(gl::PlayFingerprint(dir.path, "0.1.0"), first) << "a new tune keeps the best run";
  Write(dir.path / "scenes" / "run.json", "{\"speed\": 2}");
  EXPECT_NE(gl::PlayFingerprint(dir.path, "0.1.0"), first) << "faster play is another game";
  // A new value to compare with is taken here because the scene edit has already moved the
  // fingerprint away from the first one. Compared with the first, the added document would seem to
  // count even if it were ignored.
  const std::string second = gl::PlayFingerprint(dir.path, "0.1.0");
  Write(dir.path / "scenes" / "extra.json", "{}");
  EXPECT_NE(gl::PlayFingerprint(dir.path, "0.1.0"), second) << "a document added";
}

// A run begun after the pointer was used says nothing of the device, and one
// without the line (an older file) begins from the pointer.
TEST(BestRunFile, TheDeviceUsedLastAtTheStartIsKeptAndTheLineIsOptional) {
  gl::BestRun run = Sample();
  run.start.device = gl::Device::Pointer;
  const std::string text = run.Write();
  // Searches the whole text, so the word must not turn up in any other line of the sample either,
  // its summary and advert state included.
  EXPECT_EQ(text.find("device"), std::string::npos);
  EXPECT_EQ(gl::BestRun::Parse(text, "best").start.device, gl::Device::Pointer);
  run.start.device = gl::Device::Keys;
  EXPECT_EQ(gl::BestRun::Parse(run.Write(), "best").start.device, gl::Device::Keys);
}

}  // namespace
