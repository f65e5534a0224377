/*
 * Turns each named sound into a raw 16-bit stereo buffer once, at start-up, then plays those
 * buffers on mixer channels. Callers speak in voices: Play takes a free channel and records it
 * with the buffer under the voice, and Stop and SetVolume go through ChannelOf to learn whether
 * that channel is still the voice's. When no usable device opens, open_ stays false and these
 * calls return at once.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/audio/synth.h"

namespace gl {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 48;
}  // namespace

SdlAudioDevice::SdlAudioDevice(const std::filesystem::path& assets) {
  // The sound libraries print pages of their own on a machine with no sound
  // card; we say it once, in one line.
  int quiet = ::open("/dev/null", O_WRONLY), saved = ::dup(2);
  // Descriptor 2 itself is redirected, since C libraries do not write through std::cerr; it is put
  // back before our own message.
  if (quiet >= 0) ::dup2(quiet, 2);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
  if (saved >= 0) ::dup2(saved, 2), ::close(saved);
  if (quiet >= 0) ::close(quiet);
  if (!opened) {
    std::cerr << "gravelock: no sound device (" << SDL_GetError() << "); playing silent\n";
    return;
  }
  // The samples go to the mixer unconverted, so only 16-bit stereo will do; the rate may differ,
  // as the sounds are made at the one reported here.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) {
    std::cerr << "gravelock: the sound device took an unexpected format; playing silent\n";
    Mix_CloseAudio();
    return;
  }
  Mix_AllocateChannels(kChannels);
  std::ifstream in(assets / "audio" / "sounds.json");
  std::stringstream text;
  text << in.rdbuf();
  try {
    for (auto& [name, pcm] : SynthesiseAll(Json::parse(text.str()), "assets/audio/sounds.json", rate)) {
      auto bytes = static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t));
      // SDL_malloc, because the mixer releases the buffer with SDL's own free.
      auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
      std::memcpy(buffer, pcm.samples.data(), bytes);
      Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, bytes);
      if (chunk) chunk->allocated = 1;  // the mixer frees the buffer with the chunk
      chunks_[name] = chunk;
    }
  } catch (const std::exception& e) {
    std::cerr << "gravelock: " << e.what() << "; playing silent\n";
  }
  // Also true when the sounds failed to load: the device still has to be closed, and Play ignores
  // names it does not find.
  open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [n, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

int SdlAudioDevice::ChannelOf(std::uintptr_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return -1;
  auto [channel, chunk] = it->second;
  // A channel that went on to another sound is no longer this voice's.
  if (!Mix_Playing(channel) || Mix_GetChunk(channel) != chunk) {
    voices_.erase(it);
    return -1;
  }
  return channel;
}

void SdlAudioDevice::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  if (!open_) return;
  auto it = chunks_.find(clip);
  // An unknown clip leaves the voice's current sound playing.
  if (it == chunks_.end() || !it->second) return;
  if (int old = ChannelOf(voice); old >= 0) Mix_HaltChannel(old);
  int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: the sound is dropped
  // A channel keeps the volume of its last sound, so each new one sets it: 0.5 becomes 64 of the
  // mixer's 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  voices_[voice] = {channel, it->second};
}

void SdlAudioDevice::Stop(std::uintptr_t voice) {
  if (!open_) return;
  if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
  voices_.erase(voice);
}

void SdlAudioDevice::SetVolume(std::uintptr_t voice, float volume) {
  if (!open_) return;
  if (int channel = ChannelOf(voice); channel >= 0)
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace gl
