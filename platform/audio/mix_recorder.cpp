/*
 * Mixes the playing voices into 16-bit stereo samples in memory, driven by Advance rather than by
 * a real clock. Play, Stop and SetVolume only edit the voice table, so a change is heard from the
 * next Advance on. Advance also keeps the running peak, sum of squares, and clipped and silent
 * counts, from which the figures are worked out without going over the samples again.
 */
#include "platform/audio/mix_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace gl {

void MixRecorder::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  auto it = sounds_.find(clip);
  // An unknown or empty sound leaves the voice as it was. Advance reads a frame before it tests
  // for the end, so an empty sound must not get in.
  if (it == sounds_.end() || it->second.samples.empty()) return;
  voices_[voice] = {&it->second, 0, std::clamp(volume, 0.0f, 1.0f), loop};
  ++started_;
}

void MixRecorder::Stop(std::uintptr_t voice) { voices_.erase(voice); }

void MixRecorder::SetVolume(std::uintptr_t voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void MixRecorder::Advance(double seconds) {
  // The fraction of a frame is carried over: at a rate of 22050, steps of 0.25 s owe 5512.5 frames
  // and yield 5512, then 5513.
  owed_ += seconds * rate_;
  const auto frames = static_cast<std::size_t>(owed_);
  owed_ -= static_cast<double>(frames);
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
    for (double v : {left, right}) {
      const double r = std::round(v);
      // Counted per sample and before the clamp, so a frame too loud on both sides counts twice.
      if (r > 32767 || r < -32768) ++clipped_;
      const int stored = static_cast<int>(std::clamp(r, -32768.0, 32767.0));
      peak_ = std::max(peak_, std::abs(stored));
      sumSquares_ += static_cast<double>(stored) * stored;
      out_.push_back(static_cast<std::int16_t>(stored));
    }
    if (out_[out_.size() - 1] == 0 && out_[out_.size() - 2] == 0) ++silent_;
  }
}

MixRecorder::Figures MixRecorder::figures() const {
  Figures f;
  const std::size_t frames = out_.size() / 2;
  f.seconds = static_cast<double>(frames) / rate_;
  // Silence keeps the default figures, since the logarithm of 0 is minus infinity. A peak of 16384
  // gives about -6.0 dB.
  if (peak_ > 0) f.peakDb = 20 * std::log10(peak_ / 32767.0);
  if (!out_.empty() && sumSquares_ > 0) f.rmsDb = 20 * std::log10(std::sqrt(sumSquares_ / out_.size()) / 32767.0);
  f.clipped = clipped_;
  f.silentFrames = silent_;
  f.voicesStarted = started_;
  return f;
}

std::string MixRecorder::FiguresLine() const {
  const Figures f = figures();
  const std::size_t frames = out_.size() / 2;
  char line[200];
  std::snprintf(line, sizeof line, "seconds=%.2f peak=%.1fdBFS rms=%.1fdBFS clipped=%llu silent=%.1f%% voices=%d", f.seconds,
                f.peakDb, f.rmsDb, static_cast<unsigned long long>(f.clipped),
                frames ? 100.0 * static_cast<double>(f.silentFrames) / static_cast<double>(frames) : 100.0, f.voicesStarted);
  return line;
}

std::string MixRecorder::WriteWav(const std::string& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return file + ": cannot write the sound file";
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
  const auto bytes = static_cast<std::uint32_t>(out_.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the file's first 8 bytes: 36 more bytes of header follow them, then
  // the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // plain PCM
  u16(2);
  u32(static_cast<std::uint32_t>(rate_));
  u32(static_cast<std::uint32_t>(rate_) * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::int16_t v : out_) u16(static_cast<std::uint16_t>(v));
  // Flushed before the test so that a failed write of buffered data shows here.
  out.flush();
  if (!out) return file + ": cannot write the sound file (is the disk full?)";
  return {};
}

}  // namespace gl
