// Audio sources made audible: our synthesised sounds through the master mix
// (platform/audio/mixer.h), which SDL2_mixer's device pulls from its own
// thread. Without a sound device the game plays silent and says so once.
//
// Easy to break: the sounds are made on a worker so that the first frame does
// not wait for them; until they are all there a looping play (the menu's
// music) is kept and starts when they are, a one-shot is let go, and the
// sounds are handed over whole, under the mix's lock, never filled in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace gl {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the device and starts making every sound of assets/audio/sounds.json
  // on a worker; returns without waiting for them.
  explicit SdlAudioDevice(const std::filesystem::path& assets);
  ~SdlAudioDevice() override;
  bool open() const { return open_; }
  // True once the worker has handed its sounds over (or given up on a broken list).
  bool ready();
  // Waits for the worker (tests, and a front end that must have every sound).
  void WaitReady();

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

 private:
  // The device's thread asks for the next stretch of sound here.
  static void Fill(void* self, unsigned char* stream, int bytes);
  void Make(std::stop_token stop, std::filesystem::path list, int rate);
  struct Waiting {
    std::string clip;
    float volume;
  };
  bool open_ = false;
  std::mutex mixing_;  // all below, between the game's thread, the device's and the worker
  bool ready_ = false;
  std::map<std::string, PcmSound> sounds_;
  std::map<std::uintptr_t, Waiting> waiting_;  // loops asked for before the sounds were there
  Mixer mixer_;
  std::jthread worker_;  // last: stopped and joined first
};

}  // namespace gl
