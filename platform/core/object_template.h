// An object template: a tree of object descriptions, copied into a scene on demand.
// Scene documents compile to the same form, so a scene is built exactly as a
// template is copied.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace gl {

class Behaviour;
class Object;
struct TypeInfo;

// Sets one field of a new behaviour. `nodes` are the objects of the copy, by the
// index of their description, so references land inside the same copy.
using FieldSetter = std::function<void(Behaviour&, Object* const* nodes)>;

struct FieldInfo;

struct BehaviourSpec {
  const TypeInfo* type = nullptr;
  std::vector<FieldSetter> setters;
  std::vector<const FieldInfo*> set;  // the fields a document gave a value other than null
  int docBase = 0;  // index of the document root that references count from
};

struct ObjectSpec {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{};
  float rotation = 0;
  Vec3 scale{1, 1, 1};
  int parent = -1;  // index in the tree, -1 for a root
  std::vector<BehaviourSpec> behaviours;
};

struct ObjectTemplate {
  std::string name;
  std::vector<ObjectSpec> nodes;  // parents before children
};

}  // namespace gl
