// Required references: a document that leaves one unset, or null, does not load,
// and the one message names the file, the object and the field.
#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Test behaviour with a required link, a required list, optional fields and one field that belongs
// to the run and not to the document.
class Chaser : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Chaser>& f) {
    f.Ref("target", &Chaser::target).Required();
    // For a list, "required" is about its entries: none may be null, but the list itself may be
    // empty.
    f.Refs("eyes", &Chaser::eyes).Required();
    f.Value("speed", &Chaser::speed);
    f.Value("spawn", &Chaser::spawn);
    // Run state is part of the state hash, but a document that tries to set it is refused.
    f.State("distance", &Chaser::distance);
  }
  gl::Ref<gl::Object> target;
  std::vector<gl::Ref<gl::Object>> eyes;
  float speed = 0;
  gl::TemplateRef spawn;
  float distance = 0;
};

const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Chaser>("Chaser");
    return reg;
  }();
  return r;
}

struct RequiredTest : ::testing::Test {
  TestEngine t{7, &Registry()};
  // Puts the given behaviour on "Monster", beside "Prey" and above "Eye", so "Prey" and
  // "Monster/Eye" are names it can refer to.
  std::string Load(const std::string& chaser) {
    t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Prey"},
      {"name": "Monster", "children": [{"name": "Eye"}], "behaviours": [)" + chaser + "]}]}");
    return t.engine.LoadScene(0);
  }
};

TEST_F(RequiredTest, AMissingOrNullLinkIsOneNamedErrorAndNoSceneIsBuilt) {
  // A complete Chaser has to load first, so that there is a good scene for the failing documents
  // to leave in place.
  ASSERT_EQ(Load(R"({"type": "Chaser", "target": "Prey", "eyes": ["Monster/Eye"]})"), "");
  struct Case {
    const char* chaser;
    const char* says;
  } cases[] = {
      {R"({"type": "Chaser", "eyes": ["Monster/Eye"]})", "a.json: object \"Monster\" > Chaser.target: required"},
      {R"({"type": "Chaser", "target": null, "eyes": []})", "a.json: object \"Monster\" > Chaser.target: required"},
      {R"({"type": "Chaser", "target": "Prey", "eyes": [null]})", "a.json: object \"Monster\" > Chaser.eyes: entry 0 is null"},
      {R"({"type": "Chaser", "target": "Prey", "eyes": [], "distance": 3})", "Chaser.distance: is run state"},
  };
  for (auto c : cases) {
    // The count of scene loads is taken before each attempt. If it is the same afterwards, the bad
    // document built nothing.
    const std::size_t before = t.engine.sceneLoads();
    std::string error = Load(c.chaser);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one message: " << error;
    EXPECT_EQ(t.engine.sceneLoads(), static_cast<int>(before)) << "the good scene stays";
  }
}

TEST_F(RequiredTest, ATemplateMadeAtRunTimeMustBeWholeByItself) {
  // This template leaves out the required target. Adding it is no error yet; what counts is how it
  // is used.
  t.engine.assets().AddDocument("templates/spawn.json", R"({"name": "Spawn", "behaviours": [{"type": "Chaser", "eyes": []}]})");
  // Copied into a document, the copy's required link can be set there...
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Prey"},
      {"template": "spawn", "override": {"Chaser": {"target": "Prey"}}}]})");
  EXPECT_EQ(t.engine.LoadScene(0), "");
  // ...left unset, the copy fails the document...
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"template": "spawn"}]})");
  EXPECT_NE(t.engine.LoadScene(0).find("a.json: object \"Spawn\" > Chaser.target: required"), std::string::npos);
  // ...and a template to be made at run time gets no overrides, so it fails where it is named.
  std::string error = Load(R"({"type": "Chaser", "target": "Prey", "eyes": [], "spawn": "spawn"})");
  EXPECT_NE(error.find("Chaser.spawn: "), std::string::npos) << error;
  // The message has two halves: the field that names the template, then the template's own file,
  // object and missing link.
  EXPECT_NE(error.find("spawn.json: object \"Spawn\" > Chaser.target: required"), std::string::npos) << error;
}

TEST_F(RequiredTest, RunStateIsHashedButNeverSetByADocument) {
  ASSERT_EQ(Load(R"({"type": "Chaser", "target": "Prey", "eyes": [], "speed": 2})"), "");
  auto* chaser = t.scene().FindByName("Monster")->Get<Chaser>();
  // Only `distance` changes between the two hashes, so a difference must come from that field.
  const auto before = t.engine.StateHash();
  chaser->distance = 1;
  EXPECT_NE(t.engine.StateHash(), before);
  // The field can still be found by name and read as a number, though it cannot be set.
  const gl::FieldInfo* f = chaser->type()->FindField("distance");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->settable());
  EXPECT_EQ(f->dump(*chaser), 1.0);
}

}  // namespace
