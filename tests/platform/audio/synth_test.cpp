// The sound descriptions as the synthesiser reads them: a number outside what
// it can compute with, or a list that would not fit in memory, is refused with
// the file, the sound and the field; the shipped list makes every sound.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Wraps one description as the only sound, "s", and returns the refusal's text, or "" when the
// sound is made. Any exception other than DataError passes through and fails the test.
std::string Refusal(const std::string& description) {
  try {
    gl::SynthesiseAll(gl::Json::parse(R"({"s": )" + description + "}"), "sounds.json", 8000);
  } catch (const gl::DataError& e) {
    return e.what();
  }
  return "";
}

// Messages are compared whole, so the file, sound, field, range and printed value all count. The
// one accepted row shows that not everything is refused. The four notes of 10 s are each within
// their own limit and fail only on their sum, 40 s against 30.
TEST(Synth, NumbersItCannotComputeWithAreRefusedNamingSoundAndField) {
  struct Case {
    const char* description;
    const char* message;  // "" makes the sound
  } cases[] = {
      {R"({"kind": "tone", "length": 0.1, "pitch": [200, 400], "vibrato": 20, "volume": 0.5})", ""},
      {R"({"kind": "tone", "length": 1e30})", "sounds.json: sound \"s\": length: must lie between 0 and 10, got 1e+30"},
      {R"({"kind": "noise", "pitch": [1e30, 100]})", "sounds.json: sound \"s\": pitch[0]: must lie between 10 and 20000, got 1e+30"},
      {R"({"kind": "noise", "pitch": [100, 0]})", "sounds.json: sound \"s\": pitch[1]: must lie between 10 and 20000, got 0"},
      {R"({"kind": "tone", "pitch": ["low", 100]})", "sounds.json: sound \"s\": pitch: expected [from hz, to hz]"},
      {R"({"kind": "tone", "volume": -1e300})", "sounds.json: sound \"s\": volume: must lie between 0 and 1, got -1e+300"},
      {R"({"kind": "tone", "wave": "sawtooth"})", "sounds.json: sound \"s\": wave: expected \"sine\", \"square\", \"saw\" or \"triangle\""},
      {R"({"kind": "notes", "notes": [[440, 1e18]]})", "sounds.json: sound \"s\": notes[0]: seconds: must lie between 0 and 10, got 1e+18"},
      {R"({"kind": "notes", "notes": [[440, 10], [440, 10], [440, 10], [440, 10]]})",
       "sounds.json: sound \"s\": notes: longer than 30 seconds in all"},
      {R"({"kind": "notes", "notes": [[-5, 0.1]]})", "sounds.json: sound \"s\": notes[0]: hz: must lie between 10 and 20000, got -5"},
      {R"({"kind": "music", "root": 1e10})", "sounds.json: sound \"s\": root: must lie between 24 and 96, got 1e+10"},
      {R"({"kind": "music", "style": -2147483649})", "sounds.json: sound \"s\": style: must lie between 0 and 3, got -2.14748e+09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(Refusal(c.description), c.message);
  }
}

// Each sound has the longest length allowed, 10 s, so only the total can be at fault: 60 of them
// reach 600 s exactly and the 61st passes it.
TEST(Synth, AListTooLongToHoldIsRefusedBeforeItFillsTheMemory) {
  gl::Json list = gl::Json::object();
  for (int i = 0; i < 100; ++i) list["s" + std::to_string(i)] = {{"kind", "tone"}, {"length", 10}};
  try {
    gl::SynthesiseAll(list, "sounds.json", 8000);
    FAIL() << "a thousand seconds of sound were made";
  } catch (const gl::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 600 seconds of sound in all"), std::string::npos) << e.what();
  }
}

TEST(Synth, OnlyAPlainFileIsReadAsTheSoundList) {
  testing_support::TempDir dir("synth");
  const fs::path file = dir.path / "sounds.json";
  // The device gives zeros without end, so a reader that waited for the end of the file would
  // never return. The path exists and opens, which leaves its not being a plain file as the ground
  // for refusal.
  fs::create_symlink("/dev/zero", file);
  try {
    gl::SynthesiseFile(file, 8000);
    FAIL() << "read /dev/zero";
  } catch (const gl::DataError& e) {
    // The message names the path that was asked for, not the link's target.
    EXPECT_EQ(std::string(e.what()), file.string() + ": cannot read the file (missing or not readable)");
  }
  // This removes the link itself. Were it left in place, the stream below would write through it
  // to the device and no plain file would exist.
  fs::remove(file);
  std::ofstream(file) << R"({"click": {"kind": "tone", "length": 0.05}})";
  // The stream above was a temporary, closed at the end of its statement, so the whole text is on
  // disk by now.
  EXPECT_EQ(gl::SynthesiseFile(file, 8000).count("click"), 1u);
}

TEST(Synth, TheShippedSoundListMakesEverySound) {
  const auto sounds = gl::SynthesiseFile(fs::path(GRAVELOCK_ASSETS) / "audio" / "sounds.json", 8000);
  // An empty list would pass the loop below without checking anything, so the count is tested
  // first.
  EXPECT_GT(sounds.size(), 10u);
  // EXPECT carries on after a failure, so one run names every sound that came out with no samples.
  for (const auto& [name, pcm] : sounds) EXPECT_GT(pcm.samples.size(), 0u) << name;
}

}  // namespace
