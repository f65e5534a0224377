// A scene object: name, tag, transform in a parent chain, active flag and behaviours.
// Transforms are 2D with a z that only orders and offsets: rotation is about z in degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace gl {

class Scene;

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
  static Affine Make(Vec2 t, float degrees, Vec2 scale);
};

class Object {
 public:
  Object(Scene& scene, std::uint64_t id, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& scene() const { return *scene_; }
  std::uint64_t id() const { return id_; }
  const Lifetime& lifetime() const { return life_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }

  // Local transform, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World transform.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 LossyScale() const;
  Affine WorldMatrix() const;
  // Moves along the object's own axes (rotation only, not scale).
  void Translate(Vec3 delta);

  Object* parent() const { return parent_; }
  // keepWorld keeps the world position and rotation; otherwise the local values stay.
  void SetParent(Object* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* GetChild(int index) const;
  const std::vector<Object*>& children() const { return children_; }
  void SetAsFirstSibling();
  // Finds a descendant by a path of child names, "Art/Gun".
  Object* Find(std::string_view path) const;

  template <class T>
  T* Get() const {
    for (auto& b : behaviours_)
      if (auto* t = CastTo<T>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->GetInChildren<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    AddBehaviour(std::move(b));
    return ref;
  }
  // `type`, when known, is b's registered type; otherwise the registry is asked.
  Behaviour& AddBehaviour(std::unique_ptr<Behaviour> b, const TypeInfo* type = nullptr);
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

 private:
  friend class Scene;
  friend class TaskScheduler;
  void RefreshActive(bool parentActive);
  void RemoveBehaviourNow(Behaviour* b);

  Scene* scene_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool gone_ = false;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  TaskList tasks_;  // unfinished timed tasks of its behaviours
  Lifetime life_;
};

// Asked of every behaviour every step: kept where the compiler can inline them.
inline Scene& Behaviour::scene() const { return object_->scene(); }
inline bool Behaviour::IsActive() const { return enabled && object_->activeInHierarchy(); }

}  // namespace gl
