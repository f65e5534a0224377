// A scene: the objects of one screen of the game and the order of a step.
//
// One step, after the front end has handed in the input and the clock has advanced:
//   1. behaviours that have not started run OnStart(), in creation order;
//   2. OnFrame() on every active behaviour, in creation order (objects created
//      during the step start in the next one), but for those resting;
//   3. timed tasks whose wait has run out resume, in the order they began waiting;
//   4. the scene's passes, in the order they were made (the contacts report new
//      overlaps of trigger shapes to both sides);
//   5. destroys take effect; the engine then performs a requested scene load.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/clock.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/timed_task.h"

namespace gl {

class Input;
class ProgressStore;
class TypeRegistry;
struct ObjectTemplate;
struct Services;

// A pass of a layer above the core that the scene runs in its step, after the
// timed tasks, and tells of every object that is deactivated or removed: the
// contacts are one. The core knows passes only by this interface.
class ScenePass {
 public:
  virtual ~ScenePass() = default;
  virtual void Step() = 0;
  virtual void DropObject(const Object* object) = 0;
};

// What a scene borrows from the engine that runs it; all of it outlives the scene.
struct SceneContext {
  Clock* clock = nullptr;
  Random* random = nullptr;
  Input* input = nullptr;
  Services* services = nullptr;
  const TypeRegistry* registry = nullptr;
  AssetSource* assets = nullptr;
  ProgressStore* store = nullptr;  // the services' store, given on its own so the core need not see them
};

class Scene {
 public:
  Scene(SceneContext ctx, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- building ---
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Copies a template into the scene at a world position and rotation.
  Object* Instantiate(const ObjectTemplate& t, Vec3 position, float rotation);
  // Copies a template as a child of `parent`, keeping the template's local transform.
  Object* Instantiate(const ObjectTemplate& t, Object& parent);
  // Builds every root of a compiled scene document.
  void InstantiateDocument(const ObjectTemplate& doc);
  // While a batch is open, new behaviours get their OnCreated/OnActivated only
  // when it closes, so a tree can be wired up first.
  void BeginBatch();
  void EndBatch();

  // Removal at the end of the step.
  void Destroy(Object& object);
  void Destroy(Behaviour& behaviour);

  // --- finding ---
  Object* FindWithTag(std::string_view tag) const;
  Object* FindByName(std::string_view name) const;
  // The active behaviours of a kind (a class or an interface it derives from),
  // in creation order, through the scene's index of kinds: a look-up costs the
  // behaviours of that kind, not every behaviour of the scene.
  template <class T>
  T* FindBehaviour() const {
    for (const Kinded& k : OfKind<T>().members)
      if (k.behaviour->IsActive()) return static_cast<T*>(k.as);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindBehaviours() const {
    std::vector<T*> out;
    ForEachBehaviour<T>([&](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls f(T&) on each active behaviour of a kind, in creation order, without
  // making a list; behaviours of the kind made meanwhile are not visited.
  template <class T, class F>
  void ForEachBehaviour(F&& f) const {
    const std::vector<Kinded>& members = OfKind<T>().members;
    for (std::size_t i = 0, n = members.size(); i < n; ++i)
      if (members[i].behaviour->IsActive()) f(*static_cast<T*>(members[i].as));
  }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  const std::vector<Object*>& roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  // --- the world's origin ---
  // Moves every root object by -delta, so a long run stays where floats are
  // fine-grained; origin() keeps, in doubles, how far the world has moved.
  // World positions read before a shift and kept are off by delta after it.
  void ShiftOrigin(Vec3 delta);
  DVec3 origin() const { return origin_; }

  // --- events of the scene ---
  // The scene's one event for a message type: a fight's events ("an enemy
  // died") go here, so the raiser and its listeners need not know each other.
  template <class T>
  Event<const T&>& Channel() {
    // By the message type's number, not a hash of its name: a fight raises
    // several a kill.
    static const std::size_t number = NextChannelNumber();
    if (channels_.size() <= number) channels_.resize(number + 1);
    auto& slot = channels_[number];
    if (!slot) slot = std::make_unique<ChannelOf<T>>();
    return static_cast<ChannelOf<T>&>(*slot).event;
  }

  // --- time, random, input, services ---
  float FrameTime() const { return static_cast<float>(ctx_.clock->frameTime); }
  // The step in real seconds, whatever the time scale: what fades under a pause use.
  float RealFrameTime() const { return static_cast<float>(ctx_.clock->step); }
  double Time() const { return time_; }
  float TimeScale() const { return ctx_.clock->timeScale; }
  void SetTimeScale(float s) { ctx_.clock->timeScale = s; }
  Random& random() const { return *ctx_.random; }
  Input& input() const { return *ctx_.input; }
  Services& services() const { return *ctx_.services; }
  ProgressStore& store() const { return *ctx_.store; }
  AssetSource* assets() const { return ctx_.assets; }
  const TypeRegistry* registry() const { return ctx_.registry; }

  // --- scene loading ---
  int buildIndex() const { return buildIndex_; }
  // Takes effect at the end of the step; every object of this scene is discarded.
  void LoadScene(int buildIndex) { pendingLoad_ = buildIndex; }
  void ClearPendingLoad() { pendingLoad_.reset(); }
  std::optional<int> pendingLoad() const { return pendingLoad_; }

  // Sorting layers by name, back to front; set from the scene document.
  std::vector<std::string> sortingLayers;
  int SortingLayerIndex(std::string_view name) const;

  // --- the step ---
  void Step();  // phases 1 to 5 above; the clock has already advanced
  void NotifyFocusLost();
  void NotifyQuit();

  TaskScheduler& tasks() { return tasks_; }
  // The scene's pass of kind T, made the first time it is asked for; passes
  // step in the order they were made.
  template <class T>
  T& Pass() {
    for (auto& p : passes_)
      if (auto* t = dynamic_cast<T*>(p.get())) return *t;
    passes_.push_back(std::make_unique<T>());
    return static_cast<T&>(*passes_.back());
  }
  std::uint64_t StateHash() const;

 private:
  friend class Object;
  friend class Behaviour;
  void Register(Behaviour* b, const TypeInfo* type);
  void Hook(Behaviour* b);
  // Puts a woken behaviour back among the frame updates, in creation order:
  // noted here, merged in before the next update is made.
  void Reframe(Behaviour* b);
  void MergeWoken();
  void ActiveChanged(Object& object, bool nowActive);
  void FlushDestroys();
  void DestroyNow(Object* object);
  Object* BuildTree(const ObjectTemplate& t, Object* parent, const Vec3* position, const float* rotation);

  // The index of kinds: for each kind looked up, its behaviours in creation
  // order, each with its pointer as that kind. Kept up to date as behaviours
  // come and go, so a look-up never scans the scene.
  struct Kinded {
    Behaviour* behaviour;
    void* as;
  };
  struct Kind {
    // A behaviour as this kind, or null: `CastTo`, so the cast is made once
    // per class, not once per behaviour made.
    void* (*cast)(Behaviour*);
    std::vector<Kinded> members;
  };
  // Each kind gets a small number the first time any scene looks it up.
  static std::size_t NextKindNumber();
  template <class T>
  static std::size_t KindNumber() {
    static const std::size_t number = NextKindNumber();
    return number;
  }
  template <class T>
  const Kind& OfKind() const {
    const std::size_t k = KindNumber<T>();
    if (k < kinds_.size() && kinds_[k]) return *kinds_[k];
    return MakeKind(k, [](Behaviour* b) -> void* { return CastTo<T>(b); });
  }
  const Kind& MakeKind(std::size_t number, void* (*cast)(Behaviour*)) const;

  static std::size_t NextChannelNumber();
  struct ChannelBase {
    virtual ~ChannelBase() = default;
  };
  template <class T>
  struct ChannelOf : ChannelBase {
    Event<const T&> event;
  };

  SceneContext ctx_;
  int buildIndex_;
  double time_ = 0;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextOrder_ = 1;
  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  std::vector<Object*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order
  std::vector<Behaviour*> unstarted_;   // creation order; those that have not run OnStart
  std::vector<Behaviour*> framed_;      // creation order; less those found to have no OnFrame, and those resting
  std::vector<Behaviour*> woken_;       // woken since the last merge, not yet among framed_
  // The frame updates under way: how many of the list were made, and the end
  // of those this step makes; both move along when woken behaviours join.
  std::size_t frameAt_ = 0, frameEnd_ = 0;
  mutable std::vector<std::unique_ptr<Kind>> kinds_;  // by kind number; null for a kind not looked up here
  std::vector<Behaviour*> batched_;
  int batchDepth_ = 0;
  std::vector<Object*> destroyObjects_;
  std::vector<Behaviour*> destroyBehaviours_;
  // The oldest behaviour and object the flush under way removes: the lists are swept from there.
  std::uint64_t flushFromOrder_ = UINT64_MAX, flushFromId_ = UINT64_MAX;
  std::optional<int> pendingLoad_;
  TaskScheduler tasks_;
  std::vector<std::unique_ptr<ScenePass>> passes_;
  std::vector<std::unique_ptr<ChannelBase>> channels_;  // by message type's number; null for one never raised here
  DVec3 origin_{};
};

}  // namespace gl
