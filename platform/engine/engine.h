// The engine: the scenes by build index, the clock, the random source, the
// input and the services, and the step that ties them together.
//
// A frame: the front end hands in the input; the advert service hands out the
// answers now due (and takes the touches while its card is up); the clock
// advances (frame time = step x time scale); focus and quit notices and button
// clicks go out; the scene steps (see scene.h); a requested scene load happens;
// the front end draws.
//
// It lives above platform/core because it ties the core to the loader and the
// UI; nothing in core may include it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/data/loader.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "platform/store/run_history.h"
#include "platform/ui/ui.h"

namespace gl {

// Adds the engine's own kinds (sprites, shapes, camera, animation, audio, UI).
void RegisterPlatformBehaviours(TypeRegistry& registry);

class Engine;

// Told of each scene's life in an engine: the recorder of runs listens here.
class SceneWatch {
 public:
  virtual ~SceneWatch() = default;
  // The input of a step as it was handed in, before anything of the step runs.
  virtual void Stepping(Engine&, const InputFrame&) {}
  // A new scene is in place and nothing of it has been made yet.
  virtual void Starting(Engine&) {}
  // The scene is about to go (another replaces it, or the engine ends); it is still whole.
  virtual void Leaving(Engine&) {}
};

struct EngineOptions {
  std::filesystem::path assets;          // the asset folder
  std::vector<std::string> buildScenes;  // scene documents by build index, relative to `assets`
  std::uint64_t seed = 1;
  double step = 1.0 / 60.0;
};

class Engine {
 public:
  Engine(const TypeRegistry& registry, Services services, EngineOptions options);
  ~Engine();

  // Loads a scene now. On a bad document the current scene stays and the
  // message is returned for the caller to report; an empty string means success.
  // A load asked for by the scene (at the end of a step) that fails is logged.
  std::string LoadScene(int buildIndex);
  // An empty scene, for scenes built in code.
  Scene& NewScene(int buildIndex = 0);

  // One fixed step with the given input.
  void Step(InputFrame input = {});

  Scene& scene() { return *scene_; }
  bool hasScene() const { return scene_ != nullptr; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Services& services() { return services_; }
  AssetCache& assets() { return assets_; }
  const TypeRegistry& registry() const { return registry_; }
  const EngineOptions& options() const { return options_; }
  // One listener to the scenes' lives, or none.
  void SetSceneWatch(SceneWatch* watch) { watch_ = watch; }
  // A replay that ends where its run did: the load its last step asks for is
  // left undone, so the replayed run's scene is the one still up.
  void HoldSceneLoads(bool hold) { holdLoads_ = hold; }
  std::uint64_t StateHash() const;
  int sceneLoads() const { return loads_; }
  // Loads the scene asked for that failed, and the last one's message while
  // the scene it left running is still up (cleared by the next load that works).
  int failedLoads() const { return failedLoads_; }
  const std::string& loadProblem() const { return loadProblem_; }

 private:
  void Replace(std::unique_ptr<Scene> next);

  const TypeRegistry& registry_;
  // Stand-ins for services a front end does not give: lines kept, adverts never answered.
  MemoryLog quietLog_;
  SilentAds silentAds_;
  RecordingUrlOpener noUrls_;
  MemoryHistory noHistory_;
  NoBestRun noBestRun_;
  Services services_;
  EngineOptions options_;
  AssetCache assets_;
  Clock clock_;
  Random random_;
  Input input_;
  UiInput ui_;
  std::unique_ptr<Scene> scene_;
  SceneWatch* watch_ = nullptr;
  bool holdLoads_ = false;
  int loads_ = 0;
  int failedLoads_ = 0;
  std::string loadProblem_;
};

}  // namespace gl
