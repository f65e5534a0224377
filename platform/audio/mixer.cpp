#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace gl {

Mixer::Mixer(int rate) : release_(1 - std::exp(-1.0 / (rate * kReleaseSeconds))) {}

void Mixer::Play(std::uintptr_t voice, const PcmSound* sound, float volume, bool loop) {
  if (!sound || sound->samples.size() < 2) {
    voices_.erase(voice);
    return;
  }
  voices_[voice] = {sound, 0, std::clamp(volume, 0.0f, 1.0f), loop};
}

void Mixer::Stop(std::uintptr_t voice) { voices_.erase(voice); }

void Mixer::StopAll() { voices_.clear(); }

void Mixer::SetVolume(std::uintptr_t voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    double left = 0, right = 0;
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      const auto& s = v.sound->samples;
      left += s[2 * v.frame] * static_cast<double>(v.volume);
      right += s[2 * v.frame + 1] * static_cast<double>(v.volume);
      if (++v.frame * 2 >= s.size()) {
        if (!v.loop) {
          it = voices_.erase(it);
          continue;
        }
        v.frame = 0;
      }
      ++it;
    }
    // The limiter: both sides share one gain, cut at once to keep the loudest
    // side under the ceiling, and let back up slowly so it does not pump.
    const double peak = std::max(std::abs(left), std::abs(right));
    if (peak > 32767) ++over_;
    // Let back up first, then cut: the other order lets a frame just under
    // the ceiling climb past it on the way back.
    gain_ += (1 - gain_) * release_;
    if (peak * gain_ > kCeiling) {
      gain_ = kCeiling / peak;
      ++limited_;
    }
    out[2 * f] = static_cast<std::int16_t>(std::clamp(std::round(left * gain_), -32768.0, 32767.0));
    out[2 * f + 1] = static_cast<std::int16_t>(std::clamp(std::round(right * gain_), -32768.0, 32767.0));
  }
}

}  // namespace gl
