/*
 * Keeps scene objects in a parent chain, with their transforms, active flags, child lists and
 * behaviours. Only local transforms are stored: world values are worked out by walking up the
 * parents on each call, so moving a parent carries its children along, and the world setters
 * convert back to local values. The active state is cached instead, so a changed flag or parent
 * has to be pushed down the subtree by RefreshActive.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/scene.h"

namespace gl {

Affine Affine::operator*(const Affine& o) const {
  // The right-hand map is applied first, so a parent's matrix must stand on the left of its
  // child's.
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  // A zero scale on either axis leaves nothing to invert; the identity is returned instead of
  // dividing by zero.
  if (det == 0) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is undone after the linear part: scale 2 with tx 10 inverts to scale 0.5 with tx
  // -5, taking 14 back to 2.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

namespace {
// Cosine and sine of an angle in degrees. Most objects are never turned, and
// for ±0 the answer is known (1 and the same zero, as sin gives): the same
// bits as the library's without its cost.
void CosSin(float degrees, float& cs, float& sn) {
  if (degrees == 0) {
    cs = 1;
    sn = degrees;
    return;
  }
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  cs = std::cos(r);
  sn = std::sin(r);
}
}  // namespace

Affine Affine::Make(Vec2 t, float degrees, Vec2 scale) {
  float cs, sn;
  CosSin(degrees, cs, sn);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y};
}

Object::Object(Scene& scene, std::uint64_t id, std::string name) : scene_(&scene), id_(id), name_(std::move(name)) {}
Object::~Object() = default;

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  // An object switched off itself stays inactive when its parent wakes, and with no change the
  // scene isn't told.
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // Parents hear of it before their children when waking, after them when sleeping.
  if (changed && now) scene_->ActiveChanged(*this, true);
  for (auto* c : children_) c->RefreshActive(now);
  if (changed && !now) scene_->ActiveChanged(*this, false);
}

Affine Object::WorldMatrix() const {
  Affine local = Affine::Make({localPosition_.x, localPosition_.y}, localRotation_, {localScale_.x, localScale_.y});
  return parent_ ? parent_->WorldMatrix() * local : local;
}

Vec3 Object::Position() const {
  if (!parent_) return localPosition_;
  Vec2 p = parent_->WorldMatrix().Apply({localPosition_.x, localPosition_.y});
  // z bypasses the matrix, so parent scale never affects it: parent z 5 and local z 2 give 7.
  return {p.x, p.y, parent_->Position().z + localPosition_.z};
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vec2 p = parent_->WorldMatrix().Inverse().Apply({world.x, world.y});
  localPosition_ = {p.x, p.y, world.z - parent_->Position().z};
}

float Object::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

void Object::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
}

Vec2 Object::LossyScale() const {
  Vec2 s{localScale_.x, localScale_.y};
  if (parent_) {
    Vec2 p = parent_->LossyScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}

void Object::Translate(Vec3 delta) {
  float cs, sn;
  CosSin(Rotation(), cs, sn);
  Vec3 p = Position();
  SetPosition({p.x + cs * delta.x - sn * delta.y, p.y + sn * delta.x + cs * delta.y, p.z + delta.z});
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Both are read before the parent changes, because they are computed through the old chain.
  Vec3 world = Position();
  float worldRot = Rotation();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(oldList, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  if (keepWorld) {
    SetPosition(world);
    SetRotation(worldRot);
  }
  // The new parent may differ in active state, so the subtree can wake or sleep here.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

void Object::SetAsFirstSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(list, this);
  list.insert(list.begin(), this);
}

Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    // The last part needs its own case: npos + 1 wraps to 0 and would search the same name again.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

Behaviour& Object::AddBehaviour(std::unique_ptr<Behaviour> b, const TypeInfo* type) {
  Behaviour* raw = b.get();
  // Set before Register, which may run the creation hooks at once and reads the object's active
  // state through this pointer.
  raw->object_ = this;
  behaviours_.push_back(std::move(b));
  scene_->Register(raw, type);
  return *raw;
}

void Object::RemoveBehaviourNow(Behaviour* b) {
  // Erasing the owning pointer frees the behaviour, so the scene first drops it from its own
  // lists.
  std::erase_if(behaviours_, [b](const auto& p) { return p.get() == b; });
}

}  // namespace gl
