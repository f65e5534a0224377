// Input logs: the input of a run, step by step, in a text a person can read.
//
//   gravelock-input 1
//   screen 1280 720
//   12 touch 0 began 900 400
//   12 key S
//   40 focus-lost
//
// Steps count from 1; steps with no line had no input.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/input/input.h"

namespace gl {

struct InputLog {
  int screenWidth = 1280;
  int screenHeight = 720;
  std::map<std::uint64_t, InputFrame> frames;

  void Record(std::uint64_t step, const InputFrame& frame) {
    if (!frame.empty()) frames[step] = frame;
  }
  InputFrame At(std::uint64_t step) const {
    auto it = frames.find(step);
    return it == frames.end() ? InputFrame{} : it->second;
  }
  std::string Write() const;
  // Throws DataError naming the file and the line.
  static InputLog Parse(const std::string& text, const std::string& file);
  static InputLog Load(const std::string& path);
  void Save(const std::string& path) const;
};

const char* KeyName(Key k);

}  // namespace gl
