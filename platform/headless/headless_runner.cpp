/*
 * Drives an engine through a numbered run of steps and reports the final scene and state hash.
 * Steps count from 1, and 0 stands for the state before the first one. Within a step the frame is
 * recorded if asked, fed to the engine, followed by the step hook, and captured if the number
 * matches.
 */
#include "platform/headless/headless_runner.h"

#include <cstdio>

namespace gl {

void HeadlessRunner::Prepare() {
  if (prepared_) return;
  if (!options_.replay.empty()) replay_ = InputLog::Load(options_.replay);
  // An explicit count wins over the log: a log of 240 steps with steps set to 100 runs 100.
  steps_ = options_.steps ? *options_.steps : replay_ ? replay_->Length() : 600;
  prepared_ = true;
}

void HeadlessRunner::Capture(std::uint64_t step, HeadlessResult& r) {
  if (!options_.state.empty()) WriteState(options_.state, DumpState(engine_, step, figures_));
  if (capture_) capture_(engine_, step);
  r.captured = true;
}

HeadlessResult HeadlessRunner::Run() {
  Prepare();
  InputLog record;
  record.screenWidth = replay_ ? replay_->screenWidth : engine_.input().screenWidth;
  record.screenHeight = replay_ ? replay_->screenHeight : engine_.input().screenHeight;
  record.steps = steps_;
  engine_.input().screenWidth = record.screenWidth;
  engine_.input().screenHeight = record.screenHeight;

  HeadlessResult r;
  const std::uint64_t at = captureStep();
  if (at == 0) Capture(0, r);
  for (std::uint64_t step = 1; step <= steps_; ++step) {
    InputFrame frame = replay_ ? replay_->At(step) : (source_ ? source_(engine_, step) : InputFrame{});
    // Recorded before the engine takes the frame, since Step may clear touches and keys that a
    // replay has to feed again.
    if (!options_.record.empty()) record.Record(step, frame);
    engine_.Step(std::move(frame));
    r.steps = step;
    if (hook_) hook_(engine_, step);
    // A capture step beyond steps_ never matches, which leaves r.captured false.
    if (step == at) Capture(step, r);
  }
  if (!options_.record.empty()) record.Save(options_.record);
  r.scene = engine_.hasScene() ? engine_.scene().buildIndex() : -1;
  r.hash = engine_.StateHash();
  return r;
}

std::string HashText(std::uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string SummaryLine(const HeadlessResult& r, const std::string& gameFields) {
  std::string line = "steps=" + std::to_string(r.steps) + " scene=" + std::to_string(r.scene);
  if (!gameFields.empty()) line += " " + gameFields;
  return line + " hash=" + HashText(r.hash);
}

}  // namespace gl
