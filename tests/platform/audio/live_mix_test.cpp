// The window's live mix: sounds made on a worker are heard exactly as the
// recorder of --audio-out hears them, and what is asked before they are there
// is kept (loops) or let go (one-shots).
#include "platform/audio/live_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/mix_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Samples are interleaved left and right, so each frame stores the same value twice: 0.2 s at 8000
// gives 1600 frames and 3200 samples. With an amplitude of at most 1, the peak of 32767 still fits
// an int16.
gl::PcmSound Tone(double amplitude, double seconds, int rate) {
  gl::PcmSound s;
  s.rate = rate;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(0.05 * static_cast<double>(f))));
    s.samples.push_back(v);
    s.samples.push_back(v);
  }
  return s;
}

// The buffer must hold two samples for each frame before its bare pointer is handed over, since
// Render is told only the frame count.
std::vector<std::int16_t> Render(gl::LiveMix& mix, std::size_t frames) {
  std::vector<std::int16_t> out(2 * frames);
  mix.Render(out.data(), frames);
  return out;
}

bool Silent(const std::vector<std::int16_t>& out) {
  for (std::int16_t v : out)
    if (v != 0) return false;
  return true;
}

constexpr int kRate = 8000;

TEST(LiveMix, SoundsMadeOnTheWorkerPlayTheSameBytesAsTheRecorder) {
  testing_support::TempDir dir("live_mix");
  const fs::path list = dir.path / "sounds.json";
  std::ofstream(list) << R"({"click": {"kind": "tone", "length": 0.05, "pitch": [800, 400], "volume": 0.6},
                             "hum": {"kind": "notes", "wave": "square", "notes": [[220, 0.1], [330, 0.1]], "volume": 0.5}})";
  gl::LiveMix mix(kRate);
  mix.Make(list);
  // Waiting has to come before the Play calls below: a one-shot asked for too early is let go, and
  // the click would then be missing from the live side only.
  mix.WaitReady();
  ASSERT_TRUE(mix.ready());
  gl::MixRecorder recorder(gl::SynthesiseFile(list, kRate), kRate);
  // Both devices get the same calls in the same order. The casts give the braced list one element
  // type, which two different classes would not.
  for (gl::AudioDevice* d : {static_cast<gl::AudioDevice*>(&mix), static_cast<gl::AudioDevice*>(&recorder)}) {
    d->Play(1, "hum", 0.8f, true);
    d->Play(2, "click", 1, false);
  }
  // 4000 frames: the click ends at 400, and the hum of 1600 frames goes round two and a half
  // times.
  constexpr std::size_t kFrames = kRate / 2;  // past the click's end and round the loop twice
  const std::vector<std::int16_t> live = Render(mix, kFrames);
  recorder.Advance(static_cast<double>(kFrames) / kRate);
  const std::string wav = recorder.Wav();
  // 4000 frames of two 2-byte samples make 16000 bytes after a 44-byte header. The size is
  // asserted first so that memcmp cannot read past the string.
  ASSERT_EQ(wav.size(), 44 + live.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data() + 44, live.data(), live.size() * 2), 0);
  // Two silent mixes would also compare equal, so the live one must hold some sound.
  EXPECT_FALSE(Silent(live));
}

TEST(LiveMix, ALoopAskedForBeforeTheSoundsAreThereStartsWhenTheyComeAndAOneShotIsLetGo) {
  gl::LiveMix mix(kRate);
  mix.Play(1, "music", 0.5f, true);
  mix.Play(2, "click", 1, false);
  mix.Play(3, "other_music", 1, true);
  mix.SetVolume(3, 0);  // a muted track stays muted when it starts
  mix.Play(4, "third_music", 1, true);
  mix.Stop(4);  // stopped before it was heard: it never starts
  EXPECT_FALSE(mix.ready());
  EXPECT_TRUE(Silent(Render(mix, 100))) << "nothing is heard before the sounds are there";

  std::map<std::string, gl::PcmSound> sounds;
  sounds["music"] = Tone(0.3, 0.2, kRate);
  sounds["click"] = Tone(0.9, 0.2, kRate);
  sounds["other_music"] = Tone(0.9, 0.2, kRate);
  sounds["third_music"] = Tone(0.9, 0.2, kRate);
  // Rendered before the map is moved away, because this mixer plays through a pointer into it. The
  // 100 silent frames above must not count: the loop has to begin at its first frame.
  gl::Mixer alone(kRate);  // what the music alone sounds like, from its start
  alone.Play(1, &sounds.at("music"), 0.5f, true);
  std::vector<std::int16_t> expected(2 * 400);
  alone.Render(expected.data(), 400);

  mix.Hand(std::move(sounds));
  EXPECT_TRUE(mix.ready());
  EXPECT_EQ(Render(mix, 400), expected);
}

TEST(LiveMix, ABrokenSoundListIsSaidOnceAndTheMixStaysSilent) {
  testing_support::TempDir dir("live_mix");
  const fs::path list = dir.path / "sounds.json";
  std::ofstream(list) << R"({"click": {"kind": "tone", "length": 1e30}})";
  // Declared before the mix, so it outlives the callback that refers to it.
  std::vector<std::string> said;
  gl::LiveMix mix(kRate, [&](const std::string& m) { said.push_back(m); });
  mix.Play(1, "click", 1, true);
  mix.Make(list);
  mix.WaitReady();
  EXPECT_TRUE(mix.ready()) << "a list given up on does not keep the game waiting";
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("sounds.json: sound \"click\": length"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("playing silent"), std::string::npos) << said[0];
  EXPECT_TRUE(Silent(Render(mix, 200)));
}

}  // namespace
