// The mixed sound of a run, as a person would hear it, rendered step by step
// into memory and written as a WAV file (--audio-out): the master mix of the
// window's device (limiter included), measured.
//
// Easy to break: a stored sample at full scale is counted as clipped, so a
// limiter that lets one through is never hidden.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace gl {

class MixRecorder : public AudioDevice {
 public:
  explicit MixRecorder(std::map<std::string, PcmSound> sounds, int rate = 44100)
      : sounds_(std::move(sounds)), rate_(rate), mixer_(rate) {}

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

  // Mixes the next `seconds` of sound.
  void Advance(double seconds);
  // The mix so far as a WAV file's bytes: 16-bit stereo PCM.
  std::string Wav() const;

  struct Figures {
    double seconds = 0;
    double peakDb = -120;  // loudest sample, dBFS
    double rmsDb = -120;   // average level, dBFS
    std::uint64_t clipped = 0;  // samples stored at full scale
    std::uint64_t limitedFrames = 0;  // frames the limiter turned down
    std::uint64_t silentFrames = 0;  // frames with both sides at 0
    int voicesStarted = 0;
  };
  Figures figures() const;
  // "seconds=.. peak=..dBFS rms=..dBFS clipped=N limited=..% silent=..%": one line for a person.
  std::string FiguresLine() const;

 private:
  std::map<std::string, PcmSound> sounds_;
  int rate_;
  Mixer mixer_;
  std::vector<std::int16_t> out_;
  double owed_ = 0;
  double sumSquares_ = 0;
  std::uint64_t clipped_ = 0;
  std::uint64_t silent_ = 0;
  int peak_ = 0;
  int started_ = 0;
};

}  // namespace gl
