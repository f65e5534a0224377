// The window's mix, live: the sounds of a sound list are made on a worker
// while the game starts, and the audio sources are heard through the master
// mix (mixer.h) once they are there. The device's thread pulls the sound with
// Render().
//
// Easy to break: until the sounds are all made, a looping play (the menu's
// music) is kept and starts from its beginning when they are, and a one-shot
// is let go (its moment is over by then); the sounds are handed over whole,
// under the mix's lock, never filled in place while the device reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace gl {

class LiveMix : public AudioDevice {
 public:
  // `report` hears a sound list that could not be made (the mix then stays silent).
  explicit LiveMix(int rate = 44100, std::function<void(const std::string&)> report = nullptr);
  ~LiveMix() override;
  LiveMix(const LiveMix&) = delete;
  LiveMix& operator=(const LiveMix&) = delete;

  // Starts making every sound of the list file on the worker; returns at once.
  void Make(std::filesystem::path list);
  // True once the worker has handed its sounds over (or given up on a broken list).
  bool ready();
  // Waits for the worker (tests, and a host that must have every sound).
  void WaitReady();
  // Hands sounds over as the worker does when it is done: the loops asked for
  // meanwhile start. (Tests hand over sounds of their own, at a moment they choose.)
  void Hand(std::map<std::string, PcmSound> sounds);

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

  // The next `frames` frames of the mix, interleaved stereo; from any thread.
  void Render(std::int16_t* out, std::size_t frames);

 private:
  struct Waiting {
    std::string clip;
    float volume;
  };
  std::function<void(const std::string&)> report_;
  int rate_;
  std::mutex mixing_;  // all below, between the game's thread, the device's and the worker
  bool ready_ = false;
  std::map<std::string, PcmSound> sounds_;
  std::map<std::uintptr_t, Waiting> waiting_;  // loops asked for before the sounds were there
  Mixer mixer_;
  std::jthread worker_;  // last: stopped and joined first
};

}  // namespace gl
