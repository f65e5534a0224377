// Input logs: the input of a run, step by step, in a text a person can read.
//
//   gravelock-input 1
//   screen 1280 720
//   steps 600
//   12 touch 0 began 900 400
//   12 key S
//   30 nav down
//   30 pad
//   40 focus-lost
//
// Steps count from 1; steps with no line had no input. The "steps" line is the
// length of the recorded run, so a replay stops where the recording did; a log
// without one ends at its last line of input.
//
// Easy to break: every word of a line is read or the line is refused, so a log
// edited by hand never half-replays.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/input/input.h"

namespace gl {

// The most steps a run may ask for, and the longest a log may be: about six months at 60 a second.
constexpr std::uint64_t kMaxSteps = 1'000'000'000;

struct InputLog {
  int screenWidth = 1280;
  int screenHeight = 720;
  std::map<std::uint64_t, InputFrame> frames;
  std::uint64_t steps = 0;  // the recorded run's length; 0 when the log does not say

  // Steps a replay of this log runs: its own length, else up to its last input.
  std::uint64_t Length() const { return steps ? steps : frames.empty() ? 0 : frames.rbegin()->first; }

  void Record(std::uint64_t step, const InputFrame& frame) {
    if (!frame.empty()) frames[step] = frame;
  }
  InputFrame At(std::uint64_t step) const {
    auto it = frames.find(step);
    return it == frames.end() ? InputFrame{} : it->second;
  }
  std::string Write() const;
  // Throws DataError naming the file and the line (or saying it is a folder).
  static InputLog Parse(const std::string& text, const std::string& file);
  static InputLog Load(const std::string& path);
  void Save(const std::string& path) const;
};

std::string KeyName(Key k);

}  // namespace gl
