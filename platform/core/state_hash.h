// A 64-bit hash of the game state, for determinism checks and replays.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/math.h"

namespace gl {

class StateHasher {
 public:
  void Bytes(const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    // The multiply after each byte makes the result depend on order, so callers must add values in
    // a fixed sequence.
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  void Add(std::int64_t v) { Bytes(&v, sizeof v); }
  // Widened to eight bytes, so an int and an int64_t of equal value hash alike.
  void Add(int v) { Add(static_cast<std::int64_t>(v)); }
  void Add(std::uint64_t v) { Bytes(&v, sizeof v); }
  void Add(bool v) { Add(static_cast<std::int64_t>(v ? 1 : 0)); }
  void Add(float v) {
    if (v == 0) v = 0;  // -0 and 0 are the same state
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  // Narrowing hides differences below float precision: 0.1 + 0.2 and 0.3 hash alike.
  void Add(double v) { Add(static_cast<float>(v)); }
  void Add(std::string_view s) {
    // The length goes first so that "ab", "c" differs from "a", "bc".
    Add(static_cast<std::uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Add(Vec2 v) { Add(v.x), Add(v.y); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(Color c) { Bytes(&c, sizeof c); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace gl
