// Audio sources made audible: our synthesised sounds through the window's live
// mix (platform/audio/live_mix.h), which SDL's sound device pulls from its own
// thread. Without a sound device the game plays silent and says so once.
//
// Easy to break: the device is opened and the sounds are made only once the
// first frame is on the screen (Open), the sounds on a worker, so the window
// never waits for either; the live mix keeps the loops asked for meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/live_mix.h"

namespace gl {

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(std::filesystem::path assets);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  // Opens the device and starts making every sound of assets/audio/sounds.json
  // on a worker; returns without waiting for them. Once only.
  void Open();
  bool open() const { return device_ != 0; }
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
  std::filesystem::path assets_;
  bool tried_ = false;
  std::uint32_t device_ = 0;  // SDL's device id; 0 while none is open
  LiveMix mix_;
};

}  // namespace gl
