// The master mix: every voice the audio sources play, at its volume, summed and
// brought under full scale by one limiter. The window's sound device and the
// recorder of --audio-out both render through it, so what a test measures is
// what a player hears.
//
// Easy to break: the sum is kept in wide numbers until the limiter has turned
// it down; clamping first would clip and the limiter would only hide it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/audio/synth.h"

namespace gl {

class Mixer {
 public:
  explicit Mixer(int rate = 44100);

  // `sound` must outlive the voice; a new play of a voice replaces its old one.
  void Play(std::uintptr_t voice, const PcmSound* sound, float volume, bool loop);
  void Stop(std::uintptr_t voice);
  void StopAll();
  void SetVolume(std::uintptr_t voice, float volume);
  bool Playing(std::uintptr_t voice) const { return voices_.count(voice) != 0; }
  std::size_t voices() const { return voices_.size(); }

  // Mixes the next `frames` frames into `out` (interleaved stereo, 2 x frames).
  void Render(std::int16_t* out, std::size_t frames);

  // What the limiter did so far: frames it turned down, and samples that
  // would have passed full scale without it.
  std::uint64_t limitedFrames() const { return limited_; }
  std::uint64_t overFullScale() const { return over_; }

  // The limiter's ceiling, a little under full scale, and how fast it lets
  // the level come back after a loud moment.
  static constexpr double kCeiling = 0.89 * 32767;  // -1 dBFS
  static constexpr double kReleaseSeconds = 0.15;

 private:
  struct Voice {
    const PcmSound* sound;
    std::size_t frame;
    float volume;
    bool loop;
  };
  std::map<std::uintptr_t, Voice> voices_;
  double release_;  // per frame: the share of the way back to full gain
  double gain_ = 1;
  std::uint64_t limited_ = 0;
  std::uint64_t over_ = 0;
};

}  // namespace gl
