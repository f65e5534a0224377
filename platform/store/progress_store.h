// The player's progress: 32-bit integers under text keys. A missing key reads 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace gl {

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  virtual std::int32_t GetInt(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
};

// Keeps everything in memory; for tests and for a store that could not be opened.
class MemoryStore : public ProgressStore {
 public:
  std::int32_t GetInt(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gl
