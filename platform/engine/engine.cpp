/*
 * Owns one scene at a time and drives it step by step. In a step the input frame passes the advert
 * service, lands in the shared input, and after the clock has advanced the UI and the scene run on
 * it. Both ways of putting up a scene end in Replace, which fixes the order of telling the watcher
 * and dropping the old scene. Scenes are handed pointers to the engine's own clock, random source,
 * input and services, so a scene must not outlive its engine.
 */
#include "platform/engine/engine.h"

#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/contacts/trigger_shape.h"
#include "platform/core/sprite_renderer.h"

namespace gl {

void RegisterPlatformBehaviours(TypeRegistry& r) {
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<TriggerShape>("TriggerShape");
  r.Register<Camera>("Camera");
  r.Register<Animator>("Animator");
  r.Register<ClipPlayer>("ClipPlayer");
  r.Register<AudioSource>("AudioSource");
  r.Register<UiRect>("UiRect");
  r.Register<UiImage>("UiImage");
  r.Register<UiLabel>("UiLabel");
  r.Register<UiSlider>("UiSlider");
  r.Register<UiButton>("UiButton");
  r.Register<UiLayout>("UiLayout");
  r.Register<UiFocusScope>("UiFocusScope");
}

// The parameter `options` is moved from early, so the later initialisers read options_; it must
// stay declared before assets_ and random_.
Engine::Engine(const TypeRegistry& registry, Services services, EngineOptions options)
    : registry_(registry),
      services_(services),
      options_(std::move(options)),
      assets_(options_.assets, registry),
      random_(options_.seed) {
  clock_.step = options_.step;
  if (!services_.log) services_.log = &quietLog_;
  if (!services_.ads) services_.ads = &silentAds_;
  if (!services_.url) services_.url = &noUrls_;
  if (!services_.history) services_.history = &noHistory_;
  if (!services_.bestRun) services_.bestRun = &noBestRun_;
}

Engine::~Engine() {
  if (watch_ && scene_) watch_->Leaving(*this);
  scene_.reset();
}

void Engine::Replace(std::unique_ptr<Scene> next) {
  if (watch_ && scene_) watch_->Leaving(*this);
  scene_.reset();  // the old scene's behaviours let go before the new one exists
  ui_.Reset();
  scene_ = std::move(next);
  ++loads_;
  // LoadScene fills the scene after this returns, so a watcher still reads the random words and
  // the progress from before the document's objects are made.
  if (watch_) watch_->Starting(*this);
}

Scene& Engine::NewScene(int buildIndex) {
  SceneContext ctx{&clock_, &random_, &input_, &services_, &registry_, &assets_, services_.store};
  Replace(std::make_unique<Scene>(ctx, buildIndex));
  return *scene_;
}

std::string Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(options_.buildScenes.size())) {
    return "no scene with build index " + std::to_string(buildIndex);
  }
  std::shared_ptr<const SceneDocument> doc;
  try {
    // Compiled before Replace is reached, so a DataError leaves scene_ as it was.
    doc = assets_.Scene(options_.buildScenes[static_cast<std::size_t>(buildIndex)]);
  } catch (const DataError& e) {
    return e.what();
  }
  SceneContext ctx{&clock_, &random_, &input_, &services_, &registry_, &assets_, services_.store};
  auto next = std::make_unique<Scene>(ctx, buildIndex);
  next->sortingLayers = doc->sortingLayers;
  Replace(std::move(next));
  scene_->InstantiateDocument(doc->tree);
  loadProblem_.clear();
  return {};
}

void Engine::Step(InputFrame frame) {
  // The watcher gets the frame before the adverts take anything from it; a recorded frame can
  // therefore go through Step again and be filtered the same way.
  if (watch_) watch_->Stepping(*this, frame);
  // Copied out because the frame is moved into input_ before the notices go out.
  const bool focusLost = frame.focusLost, quit = frame.quit;
  // The advert service hands out the answers now due, before anything of the
  // scene runs; while its card covers the screen the touches and keys are its.
  if (services_.ads->Pump(clock_.step, frame.touches, input_.screenWidth, input_.screenHeight)) {
    frame.touches.clear();
    frame.keysDown.clear();
    frame.nav.clear();
  }
  input_.SetFrame(std::move(frame));
  clock_.Advance();
  if (!scene_) return;
  if (focusLost) scene_->NotifyFocusLost();
  if (quit) scene_->NotifyQuit();
  ui_.Dispatch(*scene_, input_);
  scene_->Step();
  // `load` is a copy, which matters because LoadScene destroys the scene that asked.
  if (auto load = scene_->pendingLoad(); load && !holdLoads_) {
    std::string error = LoadScene(*load);
    if (!error.empty()) {
      // Nobody else hears of a load the scene asked for, so it is said here,
      // once, and kept for the front end to show and to count.
      if (services_.log) services_.log->Line(error);
      // Left pending, the same load would be tried again after the next step.
      scene_->ClearPendingLoad();
      loadProblem_ = error;
      ++failedLoads_;
    }
  }
}

std::uint64_t Engine::StateHash() const {
  StateHasher h;
  h.Add(clock_.timeScale);
  if (scene_) {
    h.Add(scene_->buildIndex());
    h.Add(scene_->StateHash());
  }
  return h.value();
}

}  // namespace gl
