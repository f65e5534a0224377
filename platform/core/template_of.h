// A template that must carry a behaviour of one kind on its root, checked when
// the document that names it loads. Whoever copies it then gets that behaviour
// back without asking whether it is there.
//
//   f.Value("fireballPrefab", &HunterManager::fireballPrefab).Required();  // a TemplateOf<BulletBoss>
//   BulletBoss& fireball = Make(scene(), fireballPrefab, at, rotation);
//
// Easy to break: the kind is tested on the template's root only; a behaviour
// on a child does not count.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/core/scene.h"

namespace gl {

template <class T>
struct TemplateOf {
  TemplateRef tmpl;
  const ObjectTemplate& operator*() const { return *tmpl; }
  const ObjectTemplate* operator->() const { return tmpl.get(); }
  explicit operator bool() const { return tmpl != nullptr; }
};

// Copies the template into the scene: the behaviour of the copy's root.
template <class T>
T& Make(Scene& scene, const TemplateOf<T>& t, Vec3 at, float rotation) {
  return *scene.Instantiate(*t, at, rotation)->template Get<T>();
}

template <class T>
struct Codec<TemplateOf<T>> {
  static MemberSetter<TemplateOf<T>> Parse(const Json& j, FieldContext& ctx) {
    TemplateRef t;
    Codec<TemplateRef>::Parse(j, ctx)(t, nullptr);
    if (t && !CarriesOnRoot(*t))
      codec_detail::Fail("template \"" + t->name + "\" has no behaviour on its root of the kind this field needs");
    return [t](TemplateOf<T>& m, Object* const*) { m.tmpl = t; };
  }
  static void Hash(const TemplateOf<T>&, StateHasher&) {}
  static Json Dump(const TemplateOf<T>& m) { return Codec<TemplateRef>::Dump(m.tmpl); }

 private:
  static bool CarriesOnRoot(const ObjectTemplate& t) {
    if (t.nodes.empty()) return false;
    for (const BehaviourSpec& b : t.nodes[0].behaviours)
      if (b.type && b.type->prototype && dynamic_cast<const T*>(b.type->prototype.get())) return true;
    return false;
  }
};

}  // namespace gl
