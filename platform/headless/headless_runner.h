// The headless front end: the same scenes at a fixed step with no window and no
// sound device. Input comes from a replayed log, an input source (the bot) or
// nothing; it can be recorded to a log as it is fed. One step of the run can be
// captured: the state dump written, and a hook called (the screenshot).
//
// Easy to break: a replay runs the log's own length unless told otherwise, or
// its hash is not the recorded run's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/headless/input_log.h"
#include "platform/headless/state_dump.h"

namespace gl {

struct HeadlessOptions {
  std::optional<std::uint64_t> steps;  // unset: the replayed log's length, else 600
  std::string replay;                  // input log to feed
  std::string record;                  // input log to write
  std::string state;                   // state dump to write at the capture step
  std::optional<std::uint64_t> at;     // the capture step: 0 is as loaded; unset, the last step
};

struct HeadlessResult {
  std::uint64_t steps = 0;
  int scene = -1;
  std::uint64_t hash = 0;
  bool captured = false;  // the capture step was reached
};

class HeadlessRunner {
 public:
  using InputSource = std::function<InputFrame(Engine&, std::uint64_t step)>;
  using StepHook = std::function<void(Engine&, std::uint64_t step)>;

  HeadlessRunner(Engine& engine, HeadlessOptions options) : engine_(engine), options_(std::move(options)) {}
  // Used when no log is replayed.
  void SetInputSource(InputSource source) { source_ = std::move(source); }
  // Called after each step (checks).
  void SetStepHook(StepHook hook) { hook_ = std::move(hook); }
  // Called once, at the capture step, beside the state dump (screenshots).
  void SetCaptureHook(StepHook hook) { capture_ = std::move(hook); }
  // The game's figures for the state dump.
  void SetRunFigures(RunFigures figures) { figures_ = std::move(figures); }

  // Reads the replayed log; throws DataError for an unreadable one. Run() does
  // it when it has not been done.
  void Prepare();
  // After Prepare(): how many steps the run takes, and the step it captures.
  std::uint64_t steps() const { return steps_; }
  std::uint64_t captureStep() const { return options_.at.value_or(steps_); }

  // Throws DataError for an unreadable log, or a log or dump that cannot be written.
  HeadlessResult Run();

 private:
  void Capture(std::uint64_t step, HeadlessResult& r);

  Engine& engine_;
  HeadlessOptions options_;
  InputSource source_;
  StepHook hook_, capture_;
  RunFigures figures_;
  bool prepared_ = false;
  std::optional<InputLog> replay_;
  std::uint64_t steps_ = 0;
};

// A state hash as 16 hexadecimal digits, as the summary line and the dump show it.
std::string HashText(std::uint64_t hash);

// "steps=600 scene=1 ... hash=0123456789abcdef": the summary line, with the
// game's own fields between the scene and the hash.
std::string SummaryLine(const HeadlessResult& r, const std::string& gameFields);

}  // namespace gl
