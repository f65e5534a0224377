#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace gl {

namespace {
constexpr int kRate = 44100;
}  // namespace

SdlAudioDevice::SdlAudioDevice(const std::filesystem::path& assets) {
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
  mix_.emplace(rate);
  Mix_HookMusic(&SdlAudioDevice::Fill, this);
  open_ = true;
  mix_->Make(assets / "audio" / "sounds.json");
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
}

bool SdlAudioDevice::ready() { return !open_ || mix_->ready(); }

void SdlAudioDevice::WaitReady() {
  if (open_) mix_->WaitReady();
}

void SdlAudioDevice::Fill(void* self, unsigned char* stream, int bytes) {
  static_cast<SdlAudioDevice*>(self)->mix_->Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

void SdlAudioDevice::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  if (open_) mix_->Play(voice, clip, volume, loop);
}

void SdlAudioDevice::Stop(std::uintptr_t voice) {
  if (open_) mix_->Stop(voice);
}

void SdlAudioDevice::SetVolume(std::uintptr_t voice, float volume) {
  if (open_) mix_->SetVolume(voice, volume);
}

}  // namespace gl
