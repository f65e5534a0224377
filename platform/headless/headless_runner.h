// The headless front end: the same scenes at a fixed step with no window and no
// sound device. Input comes from a replayed log, an input source (the bot) or
// nothing; it can be recorded to a log as it is fed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/headless/input_log.h"

namespace gl {

struct HeadlessOptions {
  std::uint64_t steps = 600;
  std::string replay;  // input log to feed
  std::string record;  // input log to write
};

struct HeadlessResult {
  std::uint64_t steps = 0;
  int scene = -1;
  std::uint64_t hash = 0;
};

class HeadlessRunner {
 public:
  using InputSource = std::function<InputFrame(Engine&, std::uint64_t step)>;
  using StepHook = std::function<void(Engine&, std::uint64_t step)>;

  HeadlessRunner(Engine& engine, HeadlessOptions options) : engine_(engine), options_(std::move(options)) {}
  // Used when no log is replayed.
  void SetInputSource(InputSource source) { source_ = std::move(source); }
  // Called after each step (screenshots, checks).
  void SetStepHook(StepHook hook) { hook_ = std::move(hook); }

  // Throws DataError for an unreadable log.
  HeadlessResult Run();

 private:
  Engine& engine_;
  HeadlessOptions options_;
  InputSource source_;
  StepHook hook_;
};

// "steps=600 scene=1 ... hash=0123456789abcdef": the summary line, with the
// game's own fields between the scene and the hash.
std::string SummaryLine(const HeadlessResult& r, const std::string& gameFields);

}  // namespace gl
