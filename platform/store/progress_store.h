// The player's progress: 32-bit integers under text keys. A missing key reads 0.
// A store says in one short word where the progress goes, so a run's summary
// can tell a tester when what it shows will not be there next launch.
// A store counts the writes asked of it, so a reader that follows a key (the
// sound and music switches) reads it again only after one.
//
// Easy to break: stores write through Put and PutAll, never by a SetInt of
// their own, or a write would not be counted and a follower would miss it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

struct KeyValue {
  std::string key;
  std::int32_t value = 0;
};

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  virtual std::int32_t GetInt(std::string_view key) = 0;
  void SetInt(std::string_view key, std::int32_t value) {
    ++writes_;
    Put(key, value);
  }
  // Writes that belong together (a purchase, a move): all of them land, or
  // none does and false comes back, so a caller can refuse what it was doing.
  bool SetInts(const std::vector<KeyValue>& writes) {
    ++writes_;
    return PutAll(writes);
  }
  // How many SetInt and SetInts calls were made, landed or not: what any key
  // reads can have changed only when this moved.
  std::uint64_t writes() const { return writes_; }
  // "ok" (kept on disk), "memory" (kept for this session only), "readonly"
  // (read from disk, this session's writes are not kept) or
  // "failed-writes=N" (kept on disk, but N writes did not land when made).
  virtual std::string Status() const = 0;
  // Every key that reads a value, with it, in key order: what a run began from.
  virtual std::vector<KeyValue> Snapshot() const = 0;

 private:
  virtual void Put(std::string_view key, std::int32_t value) = 0;
  virtual bool PutAll(const std::vector<KeyValue>& writes) = 0;
  std::uint64_t writes_ = 0;
};

// Keeps everything in memory; for tests and for a store that could not be opened.
class MemoryStore : public ProgressStore {
 public:
  std::int32_t GetInt(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  std::string Status() const override { return "memory"; }
  std::vector<KeyValue> Snapshot() const override {
    std::vector<KeyValue> out;
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
  }
  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }

 protected:
  void Put(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
  bool PutAll(const std::vector<KeyValue>& writes) override {
    for (const auto& w : writes) values_[w.key] = w.value;
    return true;
  }

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gl
