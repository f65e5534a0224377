// Audio sources made audible: our synthesised sounds on SDL2_mixer channels.
// Without a sound device the game plays silent and says so once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/audio.h"

struct Mix_Chunk;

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
  int ChannelOf(std::uintptr_t voice);
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::uintptr_t, std::pair<int, Mix_Chunk*>> voices_;  // voice -> channel and what it plays
};

}  // namespace gl
