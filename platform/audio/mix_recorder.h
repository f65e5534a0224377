// The mixed sound of a run, as a person would hear it, rendered step by step
// into memory and written as a WAV file (--audio-out): every voice the audio
// sources play, at its volume, summed and measured.
//
// Easy to break: the mix is kept in wider numbers and only clamped when it is
// stored, and every clamped sample is counted, so clipping is never hidden.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gl {

class MixRecorder : public AudioDevice {
 public:
  explicit MixRecorder(std::map<std::string, PcmSound> sounds, int rate = 44100) : sounds_(std::move(sounds)), rate_(rate) {}

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

  // Mixes the next `seconds` of sound.
  void Advance(double seconds);
  // Writes 16-bit stereo PCM; returns "" or what went wrong, naming the file.
  std::string WriteWav(const std::string& file) const;

  struct Figures {
    double seconds = 0;
    double peakDb = -120;  // loudest sample, dBFS
    double rmsDb = -120;   // average level, dBFS
    std::uint64_t clipped = 0;  // samples the mix pushed past full scale
    std::uint64_t silentFrames = 0;  // frames with both sides at 0
    int voicesStarted = 0;
  };
  Figures figures() const;
  // "seconds=.. peak=..dBFS rms=..dBFS clipped=N silent=..%": one line for a person.
  std::string FiguresLine() const;

 private:
  struct Voice {
    const PcmSound* sound;
    std::size_t frame;
    float volume;
    bool loop;
  };
  std::map<std::string, PcmSound> sounds_;
  int rate_;
  std::map<std::uintptr_t, Voice> voices_;
  std::vector<std::int16_t> out_;
  double owed_ = 0;
  double sumSquares_ = 0;
  std::uint64_t clipped_ = 0;
  std::uint64_t silent_ = 0;
  int peak_ = 0;
  int started_ = 0;
};

}  // namespace gl
