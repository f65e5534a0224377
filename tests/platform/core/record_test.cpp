// Records: a small struct read whole through its own field table, inside a
// behaviour's list, and hashed and dumped with the behaviour.
#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Follows one small struct from JSON text to typed values and back: the loader fills a list of
// Stop inside a Route through the two field tables, and gl::Codec then dumps or hashes a single
// Stop directly. Scene wraps the record text in a document with two objects, Post as a target for
// references and R as the owner of the list, and Registry makes the Route type known to the engine
// that loads it. Bad records are checked by the exact error text that loading returns.
struct Stop {
  static void Describe(gl::RecordFields<Stop>& f) {
    f.Value("wait", &Stop::wait).Required();
    f.Value("label", &Stop::label);
    f.Ref("at", &Stop::at);
  }
  float wait = 0;
  std::string label = "none";
  gl::Ref<gl::Object> at;
};

class Route : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Route>& f) { f.Value("stops", &Route::stops); }
  std::vector<Stop> stops;
};

// Built on the first call and kept in a static, so the address handed to each TestEngine stays
// valid for the whole run.
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Route>("Route");
    return reg;
  }();
  return r;
}

// The text lands between the list's brackets as it is: entries separated by commas, or nothing for
// an empty list.
std::string Scene(const std::string& stops) {
  return R"({"objects": [{"name": "Post"}, {"name": "R", "behaviours": [{"type": "Route", "stops": [)" + stops + "]}]}]}";
}

TEST(Record, IsReadWholeWithItsReferencesAndDefaults) {
  TestEngine t(7, &Registry());
  t.engine.assets().AddDocument("scenes/a.json", Scene(R"({"wait": 1.5, "label": "first", "at": "Post"}, {"wait": 2})"));
  ASSERT_EQ(t.engine.LoadScene(0), "");
  auto& stops = t.scene().FindByName("R")->Get<Route>()->stops;
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].wait, 1.5f);
  EXPECT_EQ(stops[0].label, "first");
  EXPECT_EQ(stops[0].at.get(), t.scene().FindByName("Post"));
  EXPECT_EQ(stops[1].label, "none") << "a field left out keeps the struct's default";
  EXPECT_FALSE(stops[1].at);
  const gl::Json dump = gl::Codec<Stop>::Dump(stops[0]);
  EXPECT_EQ(dump["label"], "first");
  EXPECT_EQ(dump["at"], "Post");
}

TEST(Record, HashesItsValuesButNotItsReferences) {
  auto hash = [](const Stop& s) {
    gl::StateHasher h;
    gl::Codec<Stop>::Hash(s, h);
    return h.value();
  };
  Stop a, b;
  b.label = "other";
  EXPECT_NE(hash(a), hash(b));
  // Puts the label back, so that wait is the only difference left.
  b = a;
  b.wait = 0.25f;
  EXPECT_NE(hash(a), hash(b));
  TestEngine t(7, &Registry());
  // No stops are needed: the scene is loaded only to give the reference a live object.
  t.engine.assets().AddDocument("scenes/a.json", Scene(""));
  ASSERT_EQ(t.engine.LoadScene(0), "");
  b = a;
  b.at = t.scene().FindByName("Post");
  EXPECT_EQ(hash(a), hash(b));
}

TEST(Record, EachBadRecordNamesItsEntryAndField) {
  const std::string at = ": object \"R\" > Route.stops: ";
  struct Case {
    std::string stops, message;
  } cases[] = {
      {R"({"wait": 1}, {"label": "x"})", "entry 1: wait: required, and not set"},
      {R"({"wait": null})", "entry 0: wait: required, and not set"},
      {R"({"wait": 1, "lable": "x"})", "entry 0: no field \"lable\""},
      {R"({"wait": "soon"})", "entry 0: wait: expected a number, got text"},
      {R"({"wait": 1, "at": "Nowhere"})", "entry 0: at: no object \"Nowhere\" in this document"},
      {R"(5)", "entry 0: expected an object of fields, got a number"},
  };
  for (const auto& c : cases) {
    TestEngine t(7, &Registry());
    t.engine.assets().AddDocument("scenes/a.json", Scene(c.stops));
    EXPECT_EQ(t.engine.LoadScene(0), t.engine.assets().DisplayName("scenes/a.json") + at + c.message) << c.stops;
  }
}

}  // namespace
