/*
 * Makes sounds on a worker thread and mixes them for whichever thread calls Render. Hand is the
 * turning point: before it, Play only notes loops in waiting_; after it, Play goes to the mixer.
 * One lock covers both sides of that switch.
 */
#include "platform/audio/live_mix.h"

#include <iostream>

namespace gl {

LiveMix::LiveMix(int rate, std::function<void(const std::string&)> report)
    : report_(std::move(report)), rate_(rate), mixer_(rate) {
  if (!report_) report_ = [](const std::string& m) { std::cerr << m << "\n"; };
}

LiveMix::~LiveMix() {
  // The stop request reaches SynthesiseFile too; the join matters because the worker uses this
  // object's members.
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
}

void LiveMix::Make(std::filesystem::path list) {
  worker_ = std::jthread([this](std::stop_token stop, std::filesystem::path file) {
    std::map<std::string, PcmSound> made;
    try {
      made = SynthesiseFile(file, rate_, stop);
    } catch (const std::exception& e) {
      // Runs on the worker's thread. `made` stays empty, yet Hand still follows, so ready() turns
      // true and later plays find no clip.
      report_(std::string("gravelock: ") + e.what() + "; playing silent");
    }
    if (!stop.stop_requested()) Hand(std::move(made));
  }, std::move(list));
}

void LiveMix::Hand(std::map<std::string, PcmSound> sounds) {
  std::lock_guard lock(mixing_);
  // Stored before any voice starts, because the mixer keeps pointers into this map.
  sounds_ = std::move(sounds);
  ready_ = true;
  // 1. the loops asked for meanwhile start now, from their beginning;
  for (auto& [voice, w] : waiting_)
    if (auto it = sounds_.find(w.clip); it != sounds_.end()) mixer_.Play(voice, &it->second, w.volume, true);
  // 2. and the one-shots of that time are long over: nothing to catch up.
  waiting_.clear();
}

bool LiveMix::ready() {
  std::lock_guard lock(mixing_);
  return ready_;
}

void LiveMix::WaitReady() {
  // Joined without holding the lock, which the worker needs in Hand to finish.
  if (worker_.joinable()) worker_.join();
}

void LiveMix::Play(std::uintptr_t voice, const std::string& clip, float volume, bool loop) {
  std::lock_guard lock(mixing_);
  if (!ready_) {
    if (loop) waiting_[voice] = {clip, volume};
    else waiting_.erase(voice);  // a new play of the voice replaces its old one
    return;
  }
  auto it = sounds_.find(clip);
  if (it == sounds_.end()) return;
  mixer_.Play(voice, &it->second, volume, loop);
}

void LiveMix::Stop(std::uintptr_t voice) {
  std::lock_guard lock(mixing_);
  // Otherwise a loop stopped early would start at Hand.
  waiting_.erase(voice);
  mixer_.Stop(voice);
}

void LiveMix::SetVolume(std::uintptr_t voice, float volume) {
  std::lock_guard lock(mixing_);
  // A waiting loop starts at the latest volume.
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
  mixer_.SetVolume(voice, volume);
}

void LiveMix::Render(std::int16_t* out, std::size_t frames) {
  std::lock_guard lock(mixing_);
  mixer_.Render(out, frames);
}

}  // namespace gl
