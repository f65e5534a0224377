// The master mix: sounds summed at their volumes, and a limiter that keeps the
// sum under full scale without touching what was never loud.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/mix_recorder.h"

namespace {

// A steady tone of a given amplitude (of full scale), both sides alike.
gl::PcmSound Tone(double amplitude, double seconds, double hz = 220) {
  gl::PcmSound s;
  const auto frames = static_cast<std::size_t>(seconds * s.rate);
  for (std::size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * f / s.rate)));
    s.samples.push_back(v);
    s.samples.push_back(v);
  }
  return s;
}

int Peak(const std::vector<std::int16_t>& out, std::size_t from = 0, std::size_t to = ~std::size_t{0}) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, out.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(out[i])));
  return peak;
}

TEST(Mixer, AQuietSoundPassesAsItIsAtItsVolume) {
  const gl::PcmSound tone = Tone(0.25, 0.2);
  gl::Mixer mixer;
  mixer.Play(1, &tone, 0.5f, false);
  std::vector<std::int16_t> out(2 * 10000);
  mixer.Render(out.data(), 10000);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], tone.samples[i] * 0.5, 1.0) << i;
  EXPECT_EQ(mixer.limitedFrames(), 0u);
}

TEST(Mixer, ASumPastFullScaleIsLimitedUnderTheCeilingThenComesBack) {
  // Three loud voices together reach about 2.4 times full scale for half a
  // second; a quiet one goes on after them.
  const gl::PcmSound loud = Tone(0.8, 0.5), quiet = Tone(0.2, 3.0, 330);
  gl::Mixer mixer;
  for (std::uintptr_t v : {1u, 2u, 3u}) mixer.Play(v, &loud, 1, false);
  mixer.Play(4, &quiet, 1, false);
  const std::size_t frames = 44100 * 2;
  std::vector<std::int16_t> out(2 * frames);
  mixer.Render(out.data(), frames);
  EXPECT_GT(mixer.overFullScale(), 1000u) << "the sum did pass full scale";
  EXPECT_LE(Peak(out), static_cast<int>(gl::Mixer::kCeiling) + 1) << "and nothing stored went past the ceiling";
  // During the loud half second the mix is still loud, not ducked to silence.
  EXPECT_GT(Peak(out, 0, 2 * 22050), 0.8 * gl::Mixer::kCeiling);
  // A second after the loud voices end, the quiet one is back at its own level.
  const int tail = Peak(out, 2 * 66150, 2 * frames);
  EXPECT_NEAR(tail, 0.2 * 32767, 0.02 * 32767);
  EXPECT_EQ(mixer.voices(), 1u) << "ended voices leave the mix";
}

TEST(MixRecorder, CountsNoClippedSampleForALoudRunAndSaysTheLimiterWorked) {
  std::map<std::string, gl::PcmSound> sounds;
  sounds["boom"] = Tone(0.9, 0.3);
  gl::MixRecorder recorder(std::move(sounds));
  for (std::uintptr_t v : {1u, 2u, 3u, 4u}) recorder.Play(v, "boom", 1, false);
  recorder.Advance(0.5);
  const auto f = recorder.figures();
  EXPECT_EQ(f.clipped, 0u);
  EXPECT_GT(f.limitedFrames, 0u);
  EXPECT_LT(f.peakDb, -0.9);
  EXPECT_NE(recorder.FiguresLine().find(" clipped=0 "), std::string::npos) << recorder.FiguresLine();
}

}  // namespace
