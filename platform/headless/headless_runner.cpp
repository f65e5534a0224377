#include "platform/headless/headless_runner.h"

#include <cstdio>

namespace gl {

HeadlessResult HeadlessRunner::Run() {
  std::optional<InputLog> replay;
  if (!options_.replay.empty()) replay = InputLog::Load(options_.replay);
  InputLog record;
  if (replay) {
    record.screenWidth = replay->screenWidth;
    record.screenHeight = replay->screenHeight;
  } else {
    record.screenWidth = engine_.input().screenWidth;
    record.screenHeight = engine_.input().screenHeight;
  }
  engine_.input().screenWidth = record.screenWidth;
  engine_.input().screenHeight = record.screenHeight;

  HeadlessResult r;
  for (std::uint64_t step = 1; step <= options_.steps; ++step) {
    InputFrame frame = replay ? replay->At(step) : (source_ ? source_(engine_, step) : InputFrame{});
    if (!options_.record.empty()) record.Record(step, frame);
    engine_.Step(std::move(frame));
    r.steps = step;
    if (hook_) hook_(engine_, step);
  }
  if (!options_.record.empty()) record.Save(options_.record);
  r.scene = engine_.hasScene() ? engine_.scene().buildIndex() : -1;
  r.hash = engine_.StateHash();
  return r;
}

std::string SummaryLine(const HeadlessResult& r, const std::string& gameFields) {
  char hash[32];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.hash));
  std::string line = "steps=" + std::to_string(r.steps) + " scene=" + std::to_string(r.scene);
  if (!gameFields.empty()) line += " " + gameFields;
  return line + " hash=" + hash;
}

}  // namespace gl
