// A headless engine for tests: a memory store, recorded sounds and log lines,
// and scenes built in code or from documents held in memory.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "platform/store/progress_store.h"

namespace testing_support {

struct TestEngine {
  explicit TestEngine(std::uint64_t seed = 7, const gl::TypeRegistry* reg = nullptr,
                      std::vector<std::string> scenes = {"scenes/a.json", "scenes/b.json"},
                      std::string assets = GRAVELOCK_ASSETS)
      : registry(reg), engine(*(reg ? reg : &OwnRegistry()), Services(), Options(seed, std::move(scenes), assets)) {}

  gl::Services Services() {
    gl::Services s;
    s.store = &store;
    s.log = &log;
    s.url = &urls;
    s.audio = &audio;
    s.ads = &ads;
    ads.keepRequests = true;  // the advert tests read what was asked
    return s;
  }
  static gl::EngineOptions Options(std::uint64_t seed, std::vector<std::string> scenes, std::string assets) {
    gl::EngineOptions o;
    o.assets = assets;
    o.buildScenes = std::move(scenes);
    o.seed = seed;
    return o;
  }
  static gl::TypeRegistry& OwnRegistry() {
    static gl::TypeRegistry r = [] {
      gl::TypeRegistry reg;
      gl::RegisterPlatformBehaviours(reg);
      return reg;
    }();
    return r;
  }

  gl::Scene& scene() { return engine.scene(); }
  // Only the first step gets the input: Steps(3, press) is one step with it and two with a default
  // frame.
  void Steps(int n, gl::InputFrame input = {}) {
    for (int i = 0; i < n; ++i) engine.Step(i == 0 ? input : gl::InputFrame{});
  }

  // These must stay above engine: members are built in this order, and Services() hands their
  // addresses to the engine's constructor. They also outlive it.
  gl::MemoryStore store;
  gl::MemoryLog log;
  gl::RecordingUrlOpener urls;
  gl::RecordingAudioDevice audio;
  gl::ScriptedAds ads;
  // Stays null when the caller passed none, though the engine then uses OwnRegistry().
  const gl::TypeRegistry* registry;
  gl::Engine engine;
};

}  // namespace testing_support
