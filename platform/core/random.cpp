/*
 * Spreads a 64-bit seed over four words of state and maps 64-bit draws into ranges. A Range call
 * uses one draw, except that an empty integer range uses none.
 */
#include "platform/core/random.h"

namespace gl {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a state
  // Next() could never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: fast, and the same sequence on every machine.
std::uint64_t Random::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow int. For a = 3, b = 7 the span is 4 and results run
  // from 3 to 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float a, float b) {
  // 24 random bits over [0, 2^24] so both ends can come up.
  const double u = static_cast<double>(Next() % ((1ULL << 24) + 1)) / static_cast<double>(1ULL << 24);
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

}  // namespace gl
