// The scene's index of kinds, and an object's look-up of its behaviours by
// kind: each hands back a behaviour as that kind. What this must catch: a
// behaviour made from scene data or in code whose kind is a second base
// (somewhere inside it, not at its start) handed back at the wrong address, or
// one type's answer used for another type, also one of another registry
// that has that type's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// A kind that is no behaviour: a second base of the behaviours that have it.
struct Tally {
  virtual ~Tally() = default;
  virtual std::string Says() const = 0;
};

class Counter : public gl::Behaviour, public Tally {
 public:
  static void Describe(gl::Fields<Counter>& f) { f.Value("word", &Counter::word); }
  std::string Says() const override { return "counter " + word; }
  std::string word;
};

// Bytes between the behaviour and its kind, so the kind sits elsewhere in it than in a Counter.
struct Padding {
  double pad[5] = {};
};
class Meter : public gl::Behaviour, public Padding, public Tally {
 public:
  static void Describe(gl::Fields<Meter>& f) { f.Value("word", &Meter::word); }
  std::string Says() const override { return "meter " + word; }
  std::string word;
};

class Plain : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Plain>&) {}
};

// The test's types; reordered, each has the place another has in the first order.
gl::TypeRegistry Types(bool reordered) {
  gl::TypeRegistry reg;
  gl::RegisterPlatformBehaviours(reg);
  if (reordered) {
    reg.Register<Meter>("Meter");
    reg.Register<Plain>("Plain");
    reg.Register<Counter>("Counter");
  } else {
    reg.Register<Counter>("Counter");
    reg.Register<Meter>("Meter");
    reg.Register<Plain>("Plain");
  }
  return reg;
}
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = Types(false);
  return r;
}
const gl::TypeRegistry& Reordered() {
  static gl::TypeRegistry r = Types(true);
  return r;
}

std::vector<std::string> Heard(const gl::Scene& s) {
  std::vector<std::string> out;
  s.ForEachBehaviour<Tally>([&](Tally& t) { out.push_back(t.Says()); });
  return out;
}

TEST(KindIndex, HandsBackEachBehaviourAsItsKindHoweverItWasMade) {
  TestEngine t{7, &Registry()};
  auto& a = t.engine.assets();
  a.AddDocument("templates/pair.json", R"({"name": "Pair",
    "behaviours": [{"type": "Plain"}, {"type": "Counter", "word": "one"}],
    "children": [{"name": "Inner", "behaviours": [{"type": "Meter", "word": "two"}, {"type": "Plain"}]}]})");
  gl::Scene& s = t.engine.NewScene();
  const auto pair = a.Template("pair");
  // Made before the kind is first looked up: the index is built from the scene.
  s.Instantiate(*pair, {0, 0, 0}, 0);
  EXPECT_EQ(Heard(s), (std::vector<std::string>{"counter one", "meter two"}));
  // Made after: each joins the index as it is made, the second of a type as the first.
  s.Instantiate(*pair, {1, 0, 0}, 0);
  s.CreateObject("Coded").Add<Meter>().word = "three";
  EXPECT_EQ(Heard(s), (std::vector<std::string>{"counter one", "meter two", "counter one", "meter two", "meter three"}));
  EXPECT_EQ(s.FindBehaviour<Tally>()->Says(), "counter one");
  EXPECT_EQ(s.FindBehaviours<Plain>().size(), 4u);
}

TEST(KindIndex, AnObjectHandsBackItsBehaviourAsAKindWhicheverRegistryMadeIt) {
  for (const gl::TypeRegistry* registry : {&Registry(), &Reordered(), &Registry()}) {
    TestEngine t{7, registry};
    t.engine.assets().AddDocument("templates/three.json", R"({"name": "Three", "children": [
      {"name": "C", "behaviours": [{"type": "Plain"}, {"type": "Counter", "word": "c"}]},
      {"name": "M", "behaviours": [{"type": "Meter", "word": "m"}]},
      {"name": "P", "behaviours": [{"type": "Plain"}]}]})");
    gl::Scene& s = t.engine.NewScene();
    gl::Object& root = *s.Instantiate(*t.engine.assets().Template("three"), {0, 0, 0}, 0);
    std::vector<std::string> heard;
    for (gl::Object* o : root.children()) {
      for (int again = 0; again < 2; ++again) {  // the second answer is the table's
        Tally* tally = o->Get<Tally>();
        heard.push_back(tally ? tally->Says() : "none");
        EXPECT_EQ(o->Get<Plain>() != nullptr, o->name() != "M") << o->name();
      }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"counter c", "counter c", "meter m", "meter m", "none", "none"}));
  }
}

}  // namespace
