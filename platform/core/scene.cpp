#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/core/fields.h"
#include "platform/core/object_template.h"

namespace gl {

Scene::Scene(SceneContext ctx, int buildIndex)
    : ctx_(ctx), buildIndex_(buildIndex), tasks_(&time_) {}

// OnDeactivated does not run here. tasks_ is declared after objects_, so suspended tasks are torn
// down while the objects still exist.
Scene::~Scene() {
  // Behaviours hear of the end of their scene before the objects go.
  for (auto* b : behaviours_)
    if (b && b->hooked_) b->OnDestroyed();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, nextId_++, std::move(name)));
  Object* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    // Copied directly, without ActiveChanged: a new object has no behaviours to tell yet.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  return *o;
}

std::size_t Scene::NextKindNumber() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

std::size_t Scene::NextChannelNumber() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

const Scene::Kind& Scene::MakeKind(std::size_t number, void* (*cast)(Behaviour*)) const {
  if (kinds_.size() <= number) kinds_.resize(number + 1);
  auto kind = std::make_unique<Kind>();
  kind->cast = cast;
  for (Behaviour* b : behaviours_)
    if (void* as = kind->cast(b)) kind->members.push_back({b, as});
  kinds_[number] = std::move(kind);
  return *kinds_[number];
}

void Scene::Register(Behaviour* b, const TypeInfo* type) {
  b->order_ = nextOrder_++;
  // A behaviour made from scene data comes with its type; one added in code is looked up.
  b->type_ = type ? type : ctx_.registry ? ctx_.registry->Find(typeid(*b)) : nullptr;
  behaviours_.push_back(b);
  // A kind with neither update is started at once: there is nothing to wait
  // for. One with a frame update but no start still waits for its first step
  // with its object active, so its first frame comes when it always did.
  if (b->type_ && !b->type_->hasStart && !b->type_->hasFrame) b->started_ = true;
  else unstarted_.push_back(b);
  if (b->type_ && !b->type_->hasFrame) {
    b->frameless_ = true;
    b->framed_ = false;
  } else {
    framed_.push_back(b);
  }
  for (auto& kind : kinds_)
    if (kind)
      if (void* as = kind->cast(b)) kind->members.push_back({b, as});
  if (batchDepth_ > 0) batched_.push_back(b);
  else Hook(b);
}

void Scene::Hook(Behaviour* b) {
  if (b->hooked_) return;
  // Set first, so a nested call cannot run OnCreated twice.
  b->hooked_ = true;
  b->OnCreated();
  if (b->IsActive()) b->OnActivated();
}

void Scene::Reframe(Behaviour* b) {
  if (b->frameless_ || b->framed_) return;
  b->framed_ = true;
  // Those woken between two updates (many sources at once, a wave's cries)
  // join in one merge, not one insertion each.
  woken_.push_back(b);
}

void Scene::MergeWoken() {
  auto before = [](const Behaviour* x, const Behaviour* y) { return x->order_ < y->order_; };
  std::sort(woken_.begin(), woken_.end(), before);
  auto countBefore = [&](const Behaviour* at) {
    return static_cast<std::size_t>(std::lower_bound(woken_.begin(), woken_.end(), at, before) - woken_.begin());
  };
  // The updates still to come this step move along with the list: one woken
  // behind the last update made has its turn in the next frame, one ahead of
  // it in this one (behaviours made this step, past the end, stay past it).
  frameEnd_ += frameEnd_ < framed_.size() ? countBefore(framed_[frameEnd_]) : woken_.size();
  if (frameAt_ > 0) frameAt_ += countBefore(framed_[frameAt_ - 1]);
  const auto old = static_cast<std::ptrdiff_t>(framed_.size());
  framed_.insert(framed_.end(), woken_.begin(), woken_.end());
  std::inplace_merge(framed_.begin(), framed_.begin() + old, framed_.end(), before);
  woken_.clear();
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  // Batches nest; only closing the outermost one releases the hooks.
  if (--batchDepth_ > 0) return;
  // Moved out because a hook may build another tree and fill batched_ again during the loop.
  auto pending = std::move(batched_);
  batched_.clear();
  for (auto* b : pending) Hook(b);
}

Object* Scene::BuildTree(const ObjectTemplate& t, Object* parent, const Vec3* position, const float* rotation) {
  BeginBatch();
  std::vector<Object*> nodes(t.nodes.size(), nullptr);
  Object* first = nullptr;
  for (std::size_t i = 0; i < t.nodes.size(); ++i) {
    const ObjectSpec& s = t.nodes[i];
    Object* p = s.parent >= 0 ? nodes[static_cast<std::size_t>(s.parent)] : parent;
    Object& o = CreateObject(s.name, p);
    o.tag_ = s.tag;
    o.localPosition_ = s.position;
    o.localRotation_ = s.rotation;
    o.localScale_ = s.scale;
    o.activeSelf_ = s.active;
    o.activeInHierarchy_ = s.active && (p ? p->activeInHierarchy_ : true);
    o.behaviours_.reserve(s.behaviours.size());  // one allocation, not one per doubling
    nodes[i] = &o;
    if (!first) first = &o;
  }
  if (first && position) first->SetPosition(*position);
  if (first && rotation) first->SetRotation(*rotation);
  // Every behaviour exists before any field is set, so references can point anywhere.
  std::vector<std::pair<Behaviour*, const BehaviourSpec*>> made;
  for (std::size_t i = 0; i < t.nodes.size(); ++i)
    for (const auto& bs : t.nodes[i].behaviours) made.emplace_back(&nodes[i]->AddBehaviour(bs.type->make(), bs.type), &bs);
  for (auto& [b, bs] : made)
    for (const auto& set : bs->setters) set(*b, nodes.data() + bs->docBase);
  EndBatch();
  return first;
}

Object* Scene::Instantiate(const ObjectTemplate& t, Vec3 position, float rotation) {
  return BuildTree(t, nullptr, &position, &rotation);
}

Object* Scene::Instantiate(const ObjectTemplate& t, Object& parent) { return BuildTree(t, &parent, nullptr, nullptr); }

void Scene::InstantiateDocument(const ObjectTemplate& doc) { BuildTree(doc, nullptr, nullptr, nullptr); }

void Scene::ShiftOrigin(Vec3 delta) {
  // Children follow through their parents. A root at x = 1005 shifted by 1000 lands at 5 while
  // origin_.x gains 1000, so their sum is kept.
  for (Object* root : roots_) {
    Vec3 p = root->localPosition_;
    root->localPosition_ = {p.x - delta.x, p.y - delta.y, p.z - delta.z};
  }
  origin_.x += delta.x;
  origin_.y += delta.y;
  origin_.z += delta.z;
}

void Scene::Destroy(Object& object) {
  // A repeated call is ignored, so nothing is queued twice.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.push_back(&object);
}

void Scene::Destroy(Behaviour& behaviour) {
  if (behaviour.destroyPending_) return;
  behaviour.destroyPending_ = true;
  destroyBehaviours_.push_back(&behaviour);
}

// Returns the oldest active match; FindByName also accepts inactive objects.
Object* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

Object* Scene::FindByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name) return o.get();
  return nullptr;
}

int Scene::SortingLayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int>(i);
  // An unknown name shares index 0 with the first layer.
  return 0;
}

void Scene::ActiveChanged(Object& object, bool nowActive) {
  if (!nowActive) {
    tasks_.CancelObject(object);
    for (auto& p : passes_) p->DropObject(&object);
  }
  if (batchDepth_ > 0) return;  // the batch's hooks see the final state
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour* b = object.behaviours_[i].get();
    if (!b->hooked_ || !b->enabled) continue;
    if (nowActive) b->OnActivated();
    else b->OnDeactivated();
  }
}

void Scene::Step() {
  tasks_.BeginStep();
  time_ += ctx_.clock->frameTime;
  // Behaviours made during the step are past these counts: they start in the next one.
  const std::size_t toStart = unstarted_.size();
  frameEnd_ = framed_.size();
  bool started = false;
  for (std::size_t i = 0; i < toStart; ++i) {
    Behaviour* b = unstarted_[i];
    if (!b->started_ && b->hooked_ && b->IsActive()) {
      b->started_ = true;
      started = true;
      b->OnStart();
    }
  }
  if (started) std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
  bool leaving = false;
  for (frameAt_ = 0;;) {
    if (!woken_.empty()) MergeWoken();
    if (frameAt_ >= frameEnd_) break;
    Behaviour* b = framed_[frameAt_++];
    if (b->resting_) {
      leaving = true;
      continue;
    }
    if (b->started_ && b->IsActive()) {
      b->OnFrame();
      leaving = leaving || b->frameless_ || b->resting_;
    }
  }
  frameAt_ = 0;
  // Behaviours whose kind has no frame update are visited once, then never
  // again; resting ones until they are woken.
  if (leaving)
    std::erase_if(framed_, [](Behaviour* b) {
      if (!b->frameless_ && !b->resting_) return false;
      b->framed_ = false;
      return true;
    });
  tasks_.ResumeDue();
  for (auto& p : passes_) p->Step();
  FlushDestroys();
}

void Scene::NotifyFocusLost() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (auto* b = behaviours_[i]; b && b->hooked_ && b->IsActive()) b->OnFocusLost();
}

void Scene::NotifyQuit() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (auto* b = behaviours_[i]; b && b->hooked_ && b->IsActive()) b->OnQuit();
}

void Scene::DestroyNow(Object* object) {
  // Children go first, so each hears of its end while its parent still stands.
  while (!object->children_.empty()) DestroyNow(object->children_.back());
  if (object->activeInHierarchy_) {
    object->activeInHierarchy_ = false;
    for (auto& b : object->behaviours_)
      if (b->hooked_ && b->enabled) b->OnDeactivated();
  }
  for (auto& b : object->behaviours_) {
    if (b->hooked_) b->OnDestroyed();
    b->destroyPending_ = true;
    flushFromOrder_ = std::min(flushFromOrder_, b->order_);
    tasks_.CancelOwner(*b);
  }
  flushFromId_ = std::min(flushFromId_, object->id());
  tasks_.CancelObject(*object);
  for (auto& p : passes_) p->DropObject(object);
  // A root leaves the roots with the rest of the flush's, in one pass at its end:
  // one by one, a crowd's deaths cost their number times the roots.
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  object->destroyPending_ = true;  // also for children reached through the parent
  object->gone_ = true;
}

void Scene::FlushDestroys() {
  if (destroyObjects_.empty() && destroyBehaviours_.empty()) return;
  std::vector<Behaviour*> freed;
  // A destroy handler may destroy more; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyBehaviours_.empty()) {
    auto behaviours = std::move(destroyBehaviours_);
    destroyBehaviours_.clear();
    for (Behaviour* b : behaviours) {
      if (b->object_->destroyPending_) continue;  // goes with its object
      if (b->hooked_ && b->enabled && b->object_->activeInHierarchy_) b->OnDeactivated();
      if (b->hooked_) b->OnDestroyed();
      tasks_.CancelOwner(*b);
      flushFromOrder_ = std::min(flushFromOrder_, b->order_);
      freed.push_back(b);
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (Object* o : objects)
      if (!o->gone_) DestroyNow(o);
  }
  // Every pointer is still good here: drop them from the update lists, then
  // free. The lists are in creation order and what goes is mostly young (a
  // bullet, its spark, the loot), so each is swept only from the oldest
  // entry that goes: a kill does not walk the whole scene.
  const std::uint64_t fromOrder = std::exchange(flushFromOrder_, UINT64_MAX);
  const std::uint64_t fromId = std::exchange(flushFromId_, UINT64_MAX);
  auto sweep = [fromOrder](auto& list, auto behaviourOf) {
    auto first = std::lower_bound(list.begin(), list.end(), fromOrder,
                                  [&](const auto& e, std::uint64_t order) { return behaviourOf(e)->order_ < order; });
    list.erase(std::remove_if(first, list.end(), [&](const auto& e) { return behaviourOf(e)->destroyPending_; }), list.end());
  };
  auto itself = [](Behaviour* b) { return b; };
  sweep(behaviours_, itself);
  sweep(unstarted_, itself);
  sweep(framed_, itself);
  std::erase_if(woken_, [](const Behaviour* b) { return b->destroyPending_; });  // in no order
  for (auto& kind : kinds_)
    if (kind) sweep(kind->members, [](const Kinded& k) { return k.behaviour; });
  for (Behaviour* b : freed) b->object_->RemoveBehaviourNow(b);
  // Roots are in no order (an object may leave its parent for the roots).
  std::erase_if(roots_, [](const Object* o) { return o->gone_; });
  auto firstObject = std::lower_bound(objects_.begin(), objects_.end(), fromId,
                                      [](const auto& o, std::uint64_t id) { return o->id() < id; });
  objects_.erase(std::remove_if(firstObject, objects_.end(), [](const auto& o) { return o->gone_; }), objects_.end());
}

std::uint64_t Scene::StateHash() const {
  StateHasher h;
  for (auto& o : objects_) {
    if (!o->activeInHierarchy_) continue;
    h.Add(o->id_);
    h.Add(o->localPosition_);
    h.Add(o->localRotation_);
    h.Add(o->localScale_);
    for (auto& b : o->behaviours_) {
      if (!b->enabled) continue;
      if (b->type_)
        for (auto& f : b->type_->fields)
          if (f.hash) f.hash(*b, h);
      b->HashState(h);
    }
  }
  h.Add(time_);
  // Raw bytes keep the full doubles, which Add(double) would narrow to float.
  h.Bytes(&origin_, sizeof origin_);
  // Shows up runs that drew a different number of random values even when their objects match.
  h.Add(ctx_.random->State());
  return h.value();
}

}  // namespace gl
