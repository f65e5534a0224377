// Audio sources made audible: our synthesised sounds through the master mix
// (platform/audio/mixer.h), which SDL2_mixer's device pulls from its own
// thread. Without a sound device the game plays silent and says so once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace gl {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the device and synthesises every sound of assets/audio/sounds.json.
  explicit SdlAudioDevice(const std::filesystem::path& assets);
  ~SdlAudioDevice() override;
  bool open() const { return open_; }

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

 private:
  // The device's thread asks for the next stretch of sound here.
  static void Fill(void* self, unsigned char* stream, int bytes);
  bool open_ = false;
  std::map<std::string, PcmSound> sounds_;
  std::mutex mixing_;  // the mixer, between the game's thread and the device's
  Mixer mixer_;
};

}  // namespace gl
