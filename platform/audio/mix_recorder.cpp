/*
 * Renders the mix into memory in timed steps and measures it on the way. Play, Stop and SetVolume
 * change the mixer's voices, and Advance renders them, appends the samples and updates the running
 * counts. figures() and Wav() only read what has gathered so far.
 */
#include "platform/audio/mix_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace gl {

void MixRecorder::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  auto it = sounds_.find(clip);
  // Unknown or empty clips are not counted as started voices.
  if (it == sounds_.end() || it->second.samples.empty()) return;
  mixer_.Play(voice, &it->second, volume, loop);
  ++started_;
}

void MixRecorder::Stop(std::uintptr_t voice) { mixer_.Stop(voice); }

void MixRecorder::SetVolume(std::uintptr_t voice, float volume) { mixer_.SetVolume(voice, volume); }

void MixRecorder::Advance(double seconds) {
  // Carries the fraction of a frame over: at 44100, steps of 1/64 second are 689.0625 frames, so
  // 689 are rendered and every sixteenth step gives 690.
  owed_ += seconds * rate_;
  const auto frames = static_cast<std::size_t>(owed_);
  owed_ -= static_cast<double>(frames);
  const std::size_t first = out_.size();
  out_.resize(first + 2 * frames);
  // The pointer is taken after the resize, which may move the buffer.
  mixer_.Render(out_.data() + first, frames);
  for (std::size_t i = first; i < out_.size(); i += 2) {
    for (std::size_t k : {i, i + 1}) {
      const int v = out_[k];
      if (v >= 32767 || v <= -32768) ++clipped_;
      peak_ = std::max(peak_, std::abs(v));
      sumSquares_ += static_cast<double>(v) * v;
    }
    if (out_[i] == 0 && out_[i + 1] == 0) ++silent_;
  }
}

MixRecorder::Figures MixRecorder::figures() const {
  Figures f;
  const std::size_t frames = out_.size() / 2;
  f.seconds = static_cast<double>(frames) / rate_;
  // Silence keeps the default of -120, as the logarithm of 0 has no finite value. A peak of 16384
  // gives about -6.0.
  if (peak_ > 0) f.peakDb = 20 * std::log10(peak_ / 32767.0);
  // The mean is over single samples, two to a frame.
  if (!out_.empty() && sumSquares_ > 0) f.rmsDb = 20 * std::log10(std::sqrt(sumSquares_ / out_.size()) / 32767.0);
  f.clipped = clipped_;
  f.limitedFrames = mixer_.limitedFrames();
  f.silentFrames = silent_;
  f.voicesStarted = started_;
  return f;
}

std::string MixRecorder::FiguresLine() const {
  const Figures f = figures();
  const std::size_t frames = out_.size() / 2;
  const auto share = [frames](std::uint64_t n) { return frames ? 100.0 * static_cast<double>(n) / static_cast<double>(frames) : 0.0; };
  char line[240];
  std::snprintf(line, sizeof line, "seconds=%.2f peak=%.1fdBFS rms=%.1fdBFS clipped=%llu limited=%.2f%% silent=%.1f%% voices=%d",
                f.seconds, f.peakDb, f.rmsDb, static_cast<unsigned long long>(f.clipped), share(f.limitedFrames),
                frames ? share(f.silentFrames) : 100.0, f.voicesStarted);
  return line;
}

std::string MixRecorder::Wav() const {
  std::string out;
  // Written byte by byte, lowest first, as WAV needs on any host.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff); };
  auto u16 = [&](std::uint16_t v) { out += static_cast<char>(v & 0xff); out += static_cast<char>(v >> 8); };
  const auto bytes = static_cast<std::uint32_t>(out_.size() * 2);
  out.reserve(44 + bytes);
  out += "RIFF";
  // The size after the first 8 bytes: the 44-byte header less 8, plus the samples.
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // plain PCM
  u16(2);
  u32(static_cast<std::uint32_t>(rate_));
  // Bytes a second: two sides of two bytes, so 176400 at 44100.
  u32(static_cast<std::uint32_t>(rate_) * 4);
  u16(4);
  u16(16);
  out += "data";
  u32(bytes);
  for (std::int16_t v : out_) u16(static_cast<std::uint16_t>(v));
  return out;
}

}  // namespace gl
