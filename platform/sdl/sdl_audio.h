// Audio sources made audible: our synthesised sounds through the window's live
// mix (platform/audio/live_mix.h), which SDL2_mixer's device pulls from its own
// thread. Without a sound device the game plays silent and says so once.
//
// Easy to break: the sounds are made on a worker so that the first frame does
// not wait for them; the live mix keeps the loops asked for meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/live_mix.h"

namespace gl {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the device and starts making every sound of assets/audio/sounds.json
  // on a worker; returns without waiting for them.
  explicit SdlAudioDevice(const std::filesystem::path& assets);
  ~SdlAudioDevice() override;
  bool open() const { return open_; }
  // True once the sounds are there (or a broken list was given up on), or without a device.
  bool ready();
  // Waits for the sounds (tests, and a front end that must have every sound).
  void WaitReady();

  void Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) override;
  void Stop(std::uintptr_t voice) override;
  void SetVolume(std::uintptr_t voice, float volume) override;

 private:
  // The device's thread asks for the next stretch of sound here.
  static void Fill(void* self, unsigned char* stream, int bytes);
  bool open_ = false;
  std::optional<LiveMix> mix_;
};

}  // namespace gl
