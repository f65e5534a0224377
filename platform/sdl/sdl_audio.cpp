#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "platform/audio/synth.h"

namespace gl {

namespace {
constexpr int kRate = 44100;
}  // namespace

SdlAudioDevice::SdlAudioDevice(const std::filesystem::path& assets) : mixer_(kRate) {
  // The sound libraries print pages of their own on a machine with no sound
  // card; we say it once, in one line.
  int quiet = ::open("/dev/null", O_WRONLY), saved = ::dup(2);
  if (quiet >= 0) ::dup2(quiet, 2);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
  if (saved >= 0) ::dup2(saved, 2), ::close(saved);
  if (quiet >= 0) ::close(quiet);
  if (!opened) {
    std::cerr << "gravelock: no sound device (" << SDL_GetError() << "); playing silent\n";
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) {
    std::cerr << "gravelock: the sound device took an unexpected format; playing silent\n";
    Mix_CloseAudio();
    return;
  }
  // Every sound goes through our own mix and its limiter; SDL_mixer's
  // channels would clip their sum before anything could turn it down.
  Mix_HookMusic(&SdlAudioDevice::Fill, this);
  open_ = true;
  worker_ = std::jthread([this](std::stop_token stop, std::filesystem::path list, int r) { Make(stop, std::move(list), r); },
                         assets / "audio" / "sounds.json", rate);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
}

void SdlAudioDevice::Make(std::stop_token stop, std::filesystem::path list, int rate) {
  std::map<std::string, PcmSound> made;
  try {
    made = SynthesiseFile(list, rate, stop);
  } catch (const std::exception& e) {
    std::cerr << "gravelock: " << e.what() << "; playing silent\n";
  }
  if (stop.stop_requested()) return;
  std::lock_guard lock(mixing_);
  sounds_ = std::move(made);
  ready_ = true;
  // 1. the loops asked for meanwhile start now, from their beginning;
  for (auto& [voice, w] : waiting_)
    if (auto it = sounds_.find(w.clip); it != sounds_.end()) mixer_.Play(voice, &it->second, w.volume, true);
  // 2. and the one-shots of that time are long over: nothing to catch up.
  waiting_.clear();
}

bool SdlAudioDevice::ready() {
  std::lock_guard lock(mixing_);
  return ready_ || !open_;
}

void SdlAudioDevice::WaitReady() {
  if (worker_.joinable()) worker_.join();
}

void SdlAudioDevice::Fill(void* self, unsigned char* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  std::lock_guard lock(device.mixing_);
  device.mixer_.Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

void SdlAudioDevice::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  if (!open_) return;
  std::lock_guard lock(mixing_);
  if (!ready_) {
    if (loop) waiting_[voice] = {clip, volume};
    else waiting_.erase(voice);  // a new play of the voice replaces its old one
    return;
  }
  auto it = sounds_.find(clip);
  if (it == sounds_.end()) return;
  mixer_.Play(voice, &it->second, volume, loop);
}

void SdlAudioDevice::Stop(std::uintptr_t voice) {
  if (!open_) return;
  std::lock_guard lock(mixing_);
  waiting_.erase(voice);
  mixer_.Stop(voice);
}

void SdlAudioDevice::SetVolume(std::uintptr_t voice, float volume) {
  if (!open_) return;
  std::lock_guard lock(mixing_);
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
  mixer_.SetVolume(voice, volume);
}

}  // namespace gl
