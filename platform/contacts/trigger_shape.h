// Trigger shapes and the contact pass. Each step, overlaps are compared with the
// previous step's list; every new pair of shapes is reported once to both sides,
// with the two shapes that touched. A shape whose object is deactivated or
// destroyed leaves the list and re-enters as new.
//
// Layers: each shape is on one contact layer and has a mask of the layers it
// meets (named in assets/contact_layers.json). Two shapes meet only when each
// one's layer is in the other's mask, so a bullet never even tests the floor.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace gl {

class Object;

// A contact layer by name, as one bit.
struct ContactLayer {
  std::uint32_t bit = 1;  // "Default"
};
// The layers a shape meets; everything unless the document says otherwise.
struct ContactMask {
  std::uint32_t bits = ~0u;
};
template <>
struct Codec<ContactLayer> {
  static MemberSetter<ContactLayer> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const ContactLayer& m, StateHasher& h) { h.Add(static_cast<std::uint64_t>(m.bit)); }
  static Json Dump(const ContactLayer& m) { return m.bit; }
};
template <>
struct Codec<ContactMask> {
  static MemberSetter<ContactMask> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const ContactMask& m, StateHasher& h) { h.Add(static_cast<std::uint64_t>(m.bits)); }
  static Json Dump(const ContactMask& m) { return m.bits; }
};

class TriggerShape;

// What a contact handler hears: the other object, and which shape of each side touched.
struct Contact {
  Object& other;
  TriggerShape& self;
  TriggerShape& otherShape;
};

class TriggerShape : public Behaviour {
 public:
  static void Describe(Fields<TriggerShape>& f);
  void OnCreated() override;
  void OnDestroyed() override;

  // A box of this size, or a circle of this radius when `radius` > 0; in local units.
  Vec2 size{1, 1};
  float radius = 0;
  Vec2 offset{};
  ContactLayer layer;
  ContactMask mask;

 private:
  friend class ContactSystem;
  bool registered_ = false;
  std::uint64_t key_ = 0;  // creation order among shapes, for a stable pair order
};

// The scene's contact pass, made with its first trigger shape.
class ContactSystem : public ScenePass {
 public:
  void Add(TriggerShape* shape);
  void Remove(TriggerShape* shape);
  // Forgets every pair the object is part of.
  void DropObject(const Object* object) override;
  // Finds this step's overlaps and reports the new ones.
  void Step() override;
  std::size_t PairCount() const;

 private:
  struct Entry {
    TriggerShape* shape;
    Object* object;
    float minX, maxX, minY, maxY;
    Vec2 center;
    float radius;  // > 0 for circles
    std::uint32_t layer, mask;  // the shape's, as of this step
    bool live;
  };
  // Ordered by the objects' ids, then by the shapes' creation order.
  struct Pair {
    std::uint64_t a, shapeA, b, shapeB;
    TriggerShape* sa;
    TriggerShape* sb;
    Object* objA;
    Object* objB;
    bool operator<(const Pair& o) const {
      if (a != o.a) return a < o.a;
      if (shapeA != o.shapeA) return shapeA < o.shapeA;
      if (b != o.b) return b < o.b;
      return shapeB < o.shapeB;
    }
    bool operator==(const Pair& o) const { return a == o.a && shapeA == o.shapeA && b == o.b && shapeB == o.shapeB; }
  };
  static bool Overlap(const Entry& p, const Entry& q);
  static bool Meet(const TriggerShape& p, const TriggerShape& q) {
    return (p.layer.bit & q.mask.bits) != 0 && (q.layer.bit & p.mask.bits) != 0;
  }

  void Purge();
  // Lets go of the pairs of the objects dropped since the last step.
  void Forget() const;
  std::uint64_t nextKey_ = 1;
  std::unordered_set<const TriggerShape*> removed_;  // gone since the last step
  std::vector<Entry> sweep_;  // kept sorted by minX from step to step, but for the last added_
  std::size_t added_ = 0;     // shapes made since the last step, at the end of the sweep
  std::array<std::vector<std::uint32_t>, 32> open_;  // per layer: shapes of the sweep whose x range is still open
  mutable std::vector<Pair> current_;
  std::vector<Pair> next_;
  mutable std::vector<std::uint64_t> dropped_;  // ids of objects switched off or removed since the last step
};

// The contacts of a scene.
inline ContactSystem& Contacts(Scene& scene) { return scene.Pass<ContactSystem>(); }

}  // namespace gl
