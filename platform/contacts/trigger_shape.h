// Trigger shapes and the contact pass. Each step, overlaps are compared with the
// previous step's list; every new pair is reported once to both sides. A shape
// whose object is deactivated or destroyed leaves the list and re-enters as new.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace gl {

class Object;
class Scene;

class TriggerShape : public Behaviour {
 public:
  static void Describe(Fields<TriggerShape>& f);
  void OnCreated() override;
  void OnDestroyed() override;

  // A box of this size, or a circle of this radius when `radius` > 0; in local units.
  Vec2 size{1, 1};
  float radius = 0;
  Vec2 offset{};

 private:
  friend class ContactSystem;
  bool registered_ = false;
};

class ContactSystem {
 public:
  explicit ContactSystem(Scene& scene) : scene_(scene) {}
  void Add(TriggerShape* shape);
  void Remove(TriggerShape* shape);
  // Forgets every pair the object is part of.
  void DropObject(const Object* object);
  // Finds this step's overlaps and reports the new ones.
  void Step();
  std::size_t PairCount() const { return current_.size(); }

 private:
  struct Entry {
    TriggerShape* shape;
    Object* object;
    float minX, maxX, minY, maxY;
    Vec2 center;
    float radius;  // > 0 for circles
    bool live;
  };
  struct Pair {
    std::uint64_t a, b;
    Object* objA;
    Object* objB;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  static bool Overlap(const Entry& p, const Entry& q);

  Scene& scene_;
  void Purge();
  std::unordered_set<const TriggerShape*> removed_;  // gone since the last step
  std::vector<Entry> sweep_;  // kept sorted by minX from step to step
  std::vector<Pair> current_, next_;
};

}  // namespace gl
