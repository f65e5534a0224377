// The scene's seeded random source. Every random draw of a run comes from here,
// so the same seed and the same input give the same run.
#pragma once

#include <array>
#include <cstdint>

namespace gl {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // A uniform integer in [a, b); returns a when the range is empty.
  int Range(int a, int b);
  // A uniform real in [a, b], both ends included.
  float Range(float a, float b);

  std::uint64_t Next();
  std::uint64_t State() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }
  // The whole state: a run that begins from the same words draws the same numbers.
  using Words = std::array<std::uint64_t, 4>;
  Words words() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void SetWords(const Words& w) {
    for (std::size_t i = 0; i < w.size(); ++i) s_[i] = w[i];
  }

 private:
  std::uint64_t s_[4]{};
};

}  // namespace gl
