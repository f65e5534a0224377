// Scene documents: what a good one builds, and the one message each bad one gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/animation.h"
#include "support/documents.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Test behaviour covering plain values and the three kinds of reference: to an object, to a
// behaviour on an object, and to templates. Being in an unnamed namespace, it can share its name
// with a class in another test file.
class Holder : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Holder>& f) {
    f.Value("count", &Holder::count);
    f.Value("speed", &Holder::speed);
    f.Value("offsets", &Holder::offsets);
    f.Ref("target", &Holder::target);
    f.Ref("partner", &Holder::partner);
    // Makes "effects" compulsory in practice: a Holder that leaves it out counts as having 0
    // entries and is refused, so documents that test something else must still list two.
    f.Refs("effects", &Holder::effects).AtLeast(2);
  }
  int count = 0;
  float speed = 0;
  std::vector<gl::Vec3> offsets;
  gl::Ref<gl::Object> target;
  gl::Ref<Holder> partner;
  std::vector<gl::TemplateRef> effects;
};

// Built once and shared by every engine in these tests, which keep using it by address.
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Holder>("Holder");
    return reg;
  }();
  return r;
}

using testing_support::Shown;

struct LoaderTest : ::testing::Test {
  TestEngine t{7, &Registry()};
  // The template lives in memory, so no file is needed for it. Its child "Glow" lets a test tell a
  // full copy from one that has only the top object.
  void SetUp() override {
    t.engine.assets().AcceptAllMedia(true);
    t.engine.assets().AddDocument("templates/spark.json", R"({"name": "Spark", "children": [{"name": "Glow"}]})");
  }
  // Adding under the same name replaces the earlier document, so a test may call this repeatedly.
  // An empty result means the scene loaded.
  std::string Load(const std::string& doc) {
    t.engine.assets().AddDocument("scenes/a.json", doc);
    return t.engine.LoadScene(0);
  }
};

// Chosen so that references cannot be resolved in reading order: "Player" points at its own child
// and at "Other", which comes later in the list and is inactive. The last entry gives a template
// copy its own name and position.
constexpr const char* kGood = R"({
  "sortingLayers": ["Back", "Front"],
  "objects": [
    {"name": "Player", "tag": "Player", "position": [1, 2], "behaviours": [
      {"type": "Holder", "count": 3, "speed": 2.5, "offsets": [[1, 2, 3], [4, 5]], "target": "Player/Art",
       "partner": "Other", "effects": ["spark", "spark"]}],
     "children": [{"name": "Art", "position": [0, 1]}]},
    {"name": "Other", "active": false, "behaviours": [{"type": "Holder", "effects": ["spark", "spark"]}]},
    {"template": "spark", "name": "Spark1", "position": [5, 0]}
  ]})";

TEST_F(LoaderTest, AGoodDocumentBuildsTheWholeSceneWithItsReferences) {
  ASSERT_EQ(Load(kGood), "");
  gl::Scene& s = t.scene();
  EXPECT_EQ(s.sortingLayers, (std::vector<std::string>{"Back", "Front"}));
  gl::Object* player = s.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* h = player->Get<Holder>();
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  // The document gives only [4, 5] here; the missing third number becomes 0.
  EXPECT_EQ(h->offsets[1], (gl::Vec3{4, 5, 0}));
  EXPECT_EQ(h->target.get(), player->Find("Art"));
  // An inactive object must still be found as a reference. ASSERT stops the test before the next
  // line follows an empty one.
  ASSERT_TRUE(h->partner);
  EXPECT_FALSE(h->partner->object().activeSelf());
  ASSERT_EQ(h->effects.size(), 2u);
  // The field holds the template, not an object in the scene, so a copy has to be made to see what
  // it contains.
  gl::Object* copy = s.Instantiate(*h->effects[0], {9, 9, 0}, 0);
  EXPECT_EQ(copy->Position(), (gl::Vec3{9, 9, 0}));
  EXPECT_NE(copy->Find("Glow"), nullptr);
  EXPECT_NE(s.FindByName("Spark1"), nullptr);
  EXPECT_EQ(s.FindByName("Spark1")->Position().x, 5);
}

struct BadCase {
  const char* what;
  std::string doc;
  std::string message;
};

// Messages place an error by the path of names ("P/Q" for a child), by field, and by list entry
// counted from zero. In "missing template" the list has two entries, so it meets the minimum and
// fails on entry 1, the absent "ember".
TEST_F(LoaderTest, EachBadDocumentStopsWithOneMessageNamingFileObjectAndField) {
  // Satisfies the two-entry minimum, so that the error a case is about is the only one in its
  // document.
  const std::string ok = R"("effects": ["spark", "spark"])";
  const BadCase cases[] = {
      {"broken JSON", R"({"objects": [)", Shown("scenes/a.json") + ": broken JSON: parse error at line 1, column 14: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
      {"unknown behaviour", R"({"objects": [{"name": "P", "behaviours": [{"type": "Nope"}]}]})",
       Shown("scenes/a.json") + ": object \"P\": unknown behaviour \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder", "countt": 1, )" + ok + "}]}]}",
       Shown("scenes/a.json") + ": object \"P\" > Holder: no field \"countt\""},
      {"wrong type", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder", "count": "3", )" + ok + "}]}]}",
       Shown("scenes/a.json") + ": object \"P\" > Holder.count: expected a whole number, got text"},
      {"list too short", R"({"objects": [{"name": "P", "children": [{"name": "Q", "behaviours": [{"type": "Holder", "effects": ["spark"]}]}]}]})",
       Shown("scenes/a.json") + ": object \"P/Q\" > Holder.effects: needs 2 entries, has 1"},
      {"list missing", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder"}]}]})",
       Shown("scenes/a.json") + ": object \"P\" > Holder.effects: needs 2 entries, has 0"},
      {"reference to nothing", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder", "target": "Ghost", )" + ok + "}]}]}",
       Shown("scenes/a.json") + ": object \"P\" > Holder.target: no object \"Ghost\" in this document"},
      {"reference to the wrong kind", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder", "partner": "Q", )" + ok + R"(}]}, {"name": "Q"}]})",
       Shown("scenes/a.json") + ": object \"P\" > Holder.partner: object \"Q\" has no behaviour of the kind this field needs"},
      {"missing template", R"({"objects": [{"name": "P", "behaviours": [{"type": "Holder", "effects": ["spark", "ember"]}]}]})",
       Shown("scenes/a.json") + ": object \"P\" > Holder.effects: entry 1: " + Shown("templates/ember.json") + ": cannot read the file (missing or not readable)"},
      {"bad vector", R"({"objects": [{"name": "P", "position": [1]}]})", Shown("scenes/a.json") + ": object \"P\": position: expected [x, y] or [x, y, z]"},
      {"unknown key", R"({"objects": [{"name": "P", "colour": 1}]})", Shown("scenes/a.json") + ": object #0: unknown key \"colour\""},
      {"template path escape", R"({"objects": [{"template": "../secrets"}]})",
       Shown("scenes/a.json") + ": object #0: template \"../secrets\": \"../secrets\" is not a valid template name: \"..\" would leave the asset folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
}

TEST_F(LoaderTest, ABadDocumentLeavesTheRunningSceneAsItWas) {
  ASSERT_EQ(Load(kGood), "");
  // The address alone would not notice a scene emptied and refilled in place, so the test also
  // looks for the old player after the failed load.
  gl::Scene* before = &t.scene();
  EXPECT_NE(Load(R"({"objects": [{"name": "P", "behaviours": [{"type": "Nope"}]}]})"), "");
  EXPECT_EQ(&t.scene(), before);
  EXPECT_NE(t.scene().FindWithTag("Player"), nullptr);
}

}  // namespace
