#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <utility>

namespace gl {

namespace {
constexpr int kRate = 44100;
}  // namespace

// Until Open, plays and stops reach the live mix, which keeps the loops for when its sounds are there.
SdlAudioDevice::SdlAudioDevice(std::filesystem::path assets) : assets_(std::move(assets)), mix_(kRate) {}

void SdlAudioDevice::Open() {
  if (tried_) return;
  tried_ = true;
  // The sound libraries print pages of their own on a machine with no sound
  // card; we say it once, in one line.
  int quiet = ::open("/dev/null", O_WRONLY), saved = ::dup(2);
  if (quiet >= 0) ::dup2(quiet, 2);
  // Our own mix at our rate in 16-bit stereo; SDL converts for a device that differs.
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (saved >= 0) ::dup2(saved, 2), ::close(saved);
  if (quiet >= 0) ::close(quiet);
  if (device_ == 0) {
    std::cerr << "gravelock: no sound device (" << SDL_GetError() << "); playing silent\n";
    return;
  }
  mix_.Make(assets_ / "audio" / "sounds.json");
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // the device's thread is done with the mix after this
}

bool SdlAudioDevice::ready() { return device_ == 0 || mix_.ready(); }

void SdlAudioDevice::WaitReady() {
  if (device_ != 0) mix_.WaitReady();
}

void SdlAudioDevice::Fill(void* self, unsigned char* stream, int bytes) {
  static_cast<SdlAudioDevice*>(self)->mix_.Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

void SdlAudioDevice::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  mix_.Play(voice, clip, volume, loop);
}

void SdlAudioDevice::Stop(std::uintptr_t voice) { mix_.Stop(voice); }

void SdlAudioDevice::SetVolume(std::uintptr_t voice, float volume) { mix_.SetVolume(voice, volume); }

}  // namespace gl
