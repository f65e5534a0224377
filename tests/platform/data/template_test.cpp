// Templates that do not repeat themselves: an instance overriding fields of its
// copy, a template extending another, and the one message each mistake gives.
// What these must catch: a value written in a scene that resolves inside the
// copy (or the other way round), and an override that leaks into the template.
#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Test behaviour with two plain values and one reference. The reference shows in which document a
// path was resolved, the values show which of several overrides won.
class Dial : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Dial>& f) {
    f.Value("value", &Dial::value);
    f.Value("text", &Dial::text);
    f.Ref("target", &Dial::target);
  }
  int value = 0;
  std::string text;
  gl::Ref<gl::Object> target;
};

// Has one link that must be set, so clearing it through an override has to stop the load.
class Needy : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Needy>& f) { f.Ref("link", &Needy::link).Required(); }
  gl::Ref<gl::Object> link;
};

// One registry for all tests of this file, built on first use. It lives until the program ends, so
// the address the engines get stays good.
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Dial>("Dial");
    reg.Register<Needy>("Needy");
    return reg;
  }();
  return r;
}

struct TemplateTest : ::testing::Test {
  TestEngine t{7, &Registry()};
  // Adds the shared templates before each test. "knob" has three objects: the root, "Label" and
  // "Twin", which carries two Dials so that an override cannot tell which one is meant. "panel"
  // holds a changed copy of "knob" and so brings a first layer of overrides.
  void SetUp() override {
    auto& a = t.engine.assets();
    a.AcceptAllMedia(true);
    // A button-like template: its root points at its own label.
    a.AddDocument("templates/knob.json", R"({"name": "Knob",
      "behaviours": [{"type": "Dial", "value": 1, "text": "root", "target": "Label"}],
      "children": [{"name": "Label", "behaviours": [{"type": "Dial", "value": 2, "text": "label"}]},
                   {"name": "Twin", "behaviours": [{"type": "Dial"}, {"type": "Dial"}]}]})");
    // A template holding a changed copy of another.
    a.AddDocument("templates/panel.json", R"({"name": "Panel", "children": [
      {"name": "Title"},
      {"template": "knob", "name": "Ok", "override": {"Dial": {"target": "Title"}, "Label > Dial": {"value": 7}}}]})");
    // Complete by itself, as its link points at its own child. It fails only when an instance
    // takes that link away.
    a.AddDocument("templates/needs.json", R"({"name": "Needs", "children": [{"name": "Here"}],
      "behaviours": [{"type": "Needy", "link": "Here"}]})");
  }
  // Makes the text scene 0 and loads it. An empty result means success, and the templates from
  // SetUp stay available.
  std::string Load(const std::string& doc) {
    t.engine.assets().AddDocument("scenes/a.json", doc);
    return t.engine.LoadScene(0);
  }
  // How messages name a document: the asset folder's own way.
  std::string D(const std::string& rel) { return t.engine.assets().DisplayName(rel); }
  gl::Object& Find(std::string_view name) {
    gl::Object* o = t.scene().FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

TEST_F(TemplateTest, AnInstanceOverridesFieldsOnTheRootAndOnAChildOfItsCopyOnly) {
  // Key "Dial" reaches the root of the copy, and "Label > Dial" the child by its path below the
  // root. The extra child comes from the scene, so it writes its target as the scene sees it:
  // "Restart/Label", with the copy's new name in front.
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "Target"},
    {"template": "knob", "name": "Restart", "position": [0, -120],
     "override": {"Dial": {"value": 5, "text": "RUN AGAIN"}, "Label > Dial": {"text": "changed", "target": "Target"}},
     "children": [{"name": "Extra", "behaviours": [{"type": "Dial", "target": "Restart/Label"}]}]},
    {"template": "knob", "name": "Plain"}]})"),
            "");
  gl::Object& restart = Find("Restart");
  // The position of the instance replaces the template's, and the missing z reads as 0.
  EXPECT_EQ(restart.Position(), (gl::Vec3{0, -120, 0}));
  auto* root = restart.Get<Dial>();
  EXPECT_EQ(root->value, 5);
  EXPECT_EQ(root->text, "RUN AGAIN");
  // The template's own reference still lands inside this copy.
  EXPECT_EQ(root->target.get(), restart.Find("Label"));
  auto* label = restart.Find("Label")->Get<Dial>();
  EXPECT_EQ(label->value, 2) << "an override leaves the fields it does not name";
  EXPECT_EQ(label->text, "changed");
  // A path written in the scene names the scene's object, not one in the copy.
  EXPECT_EQ(label->target.get(), &Find("Target"));
  // Extra children hang under the copy's root and resolve in the scene too.
  gl::Object* extra = restart.Find("Extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->parent(), &restart);
  EXPECT_EQ(extra->Get<Dial>()->target.get(), restart.Find("Label"));
  // The template itself is untouched: a second copy has its own values.
  gl::Object& plain = Find("Plain");
  EXPECT_EQ(plain.Get<Dial>()->value, 1);
  EXPECT_EQ(plain.Find("Label")->Get<Dial>()->text, "label");
  EXPECT_FALSE(plain.Find("Label")->Get<Dial>()->target);
  // The child was added to one instance, so the second copy must not have it.
  EXPECT_EQ(plain.Find("Extra"), nullptr);
}

TEST_F(TemplateTest, OverridesInsideATemplateAndOnTopOfItEachResolveWhereTheyAreWritten) {
  // "Ok/Label > Dial" goes through two templates: "Ok" is the copy of "knob" inside the "panel"
  // copy. The same Dial now gets its value from the panel and its text and target from the scene.
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "Target"},
    {"name": "Filler", "children": [{"name": "A"}, {"name": "B"}]},
    {"template": "panel", "name": "Dialog", "override": {"Ok/Label > Dial": {"text": "scene", "target": "Filler/B"}}}]})"),
            "");
  // The root's target was set by the panel to "Title", a name that "knob" does not have. Reaching
  // the panel's own Title shows that the path was resolved in the document that wrote it.
  gl::Object& ok = *Find("Dialog").Find("Ok");
  EXPECT_EQ(ok.Get<Dial>()->target.get(), Find("Dialog").Find("Title")) << "the panel's override, inside the panel";
  EXPECT_EQ(ok.Get<Dial>()->value, 1);
  auto* label = ok.Find("Label")->Get<Dial>();
  EXPECT_EQ(label->value, 7) << "the panel's override";
  EXPECT_EQ(label->text, "scene") << "the scene's override";
  // This path was written in the scene, so it is followed from the scene's top and not from inside
  // the dialog.
  EXPECT_EQ(label->target.get(), Find("Filler").Find("B"));
}

TEST_F(TemplateTest, AnExtendedTemplateIsItsBaseCopiedThenChanged) {
  auto& a = t.engine.assets();
  // Starts from a copy of "knob", then sets a name and position, overrides two Dials and hangs a
  // new child under the root. The child can point at "Label", which comes from the base, because
  // both belong to one tree in the end.
  a.AddDocument("templates/fancy.json", R"({"extends": "knob", "name": "Fancy", "position": [3, 0],
    "override": {"Dial": {"value": 9}, "Label > Dial": {"text": "fancy"}},
    "children": [{"name": "Badge", "behaviours": [{"type": "Dial", "target": "Label"}]}]})");
  // Extends a template that is itself an extension. Its override names "Badge", which only "fancy"
  // adds, so the base must be complete before the override is applied.
  a.AddDocument("templates/fancier.json", R"({"extends": "fancy", "override": {"Badge > Dial": {"value": 3}}})");
  ASSERT_EQ(Load(R"({"objects": [{"name": "Marker"}, {"template": "fancier", "name": "F"},
                                  {"template": "knob", "name": "K"}]})"),
            "");
  gl::Object& f = Find("F");
  // "fancier" gives no position, so the value set by "fancy" comes through.
  EXPECT_EQ(f.Position(), (gl::Vec3{3, 0, 0})) << "the transform of the extending template";
  EXPECT_EQ(f.Get<Dial>()->value, 9);
  EXPECT_EQ(f.Get<Dial>()->text, "root") << "copied from the base";
  EXPECT_EQ(f.Get<Dial>()->target.get(), f.Find("Label"));
  EXPECT_EQ(f.Find("Label")->Get<Dial>()->text, "fancy");
  ASSERT_NE(f.Find("Twin"), nullptr) << "the base's whole tree";
  gl::Object* badge = f.Find("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->parent(), &f);
  EXPECT_EQ(badge->Get<Dial>()->target.get(), f.Find("Label"));
  EXPECT_EQ(badge->Get<Dial>()->value, 3) << "two levels of extension";
  // Instantiated alone, each keeps its own form.
  auto fancy = a.Template("fancy");
  // The first node is the root, and it carries the name given by the extending template, not
  // "Knob".
  EXPECT_EQ(fancy->nodes.front().name, "Fancy");
  // Still the root, "Label" and "Twin". A fourth node would mean that the extension had added its
  // Badge to the base itself.
  EXPECT_EQ(a.Template("knob")->nodes.size(), 3u);
  EXPECT_EQ(Find("K").Find("Label")->Get<Dial>()->text, "label");
  EXPECT_EQ(Find("K").Find("Badge"), nullptr);
}

TEST_F(TemplateTest, AnOverrideThatClearsARequiredReferenceStopsTheLoad) {
  // A null in an override clears a link that the template had set, so the rule for required fields
  // has to be checked after the overrides. The same instance without the override loads, as the
  // next check shows.
  EXPECT_EQ(Load(R"({"objects": [{"template": "needs", "name": "N", "override": {"Needy": {"link": null}}}]})"),
            D("scenes/a.json") + ": object \"N\" > Needy.link: required, and not set (the behaviour cannot work without it)");
  EXPECT_EQ(Load(R"({"objects": [{"template": "needs", "name": "N"}]})"), "");
}

// The expected message is compared in full, including the file, so each case also fixes how deep
// the loader names the place of the mistake.
struct BadCase {
  const char* what;
  std::string doc;
  std::string message;
};

TEST_F(TemplateTest, EachBadOverrideNamesFileObjectBehaviourAndField) {
  // Puts the given keys on a copy of "knob" called "K". It is the second object, so messages that
  // count objects call it #1.
  auto inst = [](const std::string& rest) {
    return R"({"objects": [{"name": "Target"}, {"template": "knob", "name": "K", )" + rest + "}]}";
  };
  // Ends in a space, ready for the quoted key of the override. The case where "override" is not an
  // object has no such key and cuts the space off again.
  const std::string at = D("scenes/a.json") + ": object \"K\": override ";
  // "Dail" is no registered kind, while SpriteRenderer is known but not on the object, and the two
  // get different messages. "Label" as a target fails although the copy has one: the path was
  // written in the scene, and the scene has no such object at its top. The misspelt key is
  // reported by index, #1, and not by the name "K".
  const BadCase cases[] = {
      {"unknown path", inst(R"("override": {"Nope > Dial": {"value": 1}})"), at + "\"Nope > Dial\": the copy has no object \"Nope\""},
      {"unknown kind", inst(R"("override": {"Label > Dail": {"value": 1}})"), at + "\"Label > Dail\": unknown behaviour \"Dail\""},
      {"kind not on the object", inst(R"("override": {"Label > SpriteRenderer": {"order": 1}})"),
       at + "\"Label > SpriteRenderer\": object \"Label\" of the copy has no SpriteRenderer"},
      {"kind not on the root", inst(R"("override": {"SpriteRenderer": {"order": 1}})"),
       at + "\"SpriteRenderer\": the copy's root has no SpriteRenderer"},
      {"kind twice", inst(R"("override": {"Twin > Dial": {"value": 1}})"),
       at + "\"Twin > Dial\": object \"Twin\" of the copy has 2 Dial behaviours, and an override cannot tell them apart"},
      {"unknown field", inst(R"("override": {"Label > Dial": {"valeu": 1}})"), at + "\"Label > Dial\": no field \"valeu\""},
      {"wrong type", inst(R"("override": {"Dial": {"value": "5"}})"), at + "\"Dial\".value: expected a whole number, got text"},
      {"path written in the scene", inst(R"("override": {"Dial": {"target": "Label"}})"),
       at + "\"Dial\".target: no object \"Label\" in this document"},
      {"values not an object", inst(R"("override": {"Dial": 5})"), at + "\"Dial\": expected an object of field values, got a number"},
      {"override not an object", inst(R"("override": [])"),
       at.substr(0, at.size() - 1) + ": expected {\"Kind\" or \"Path > Kind\": {field: value}}"},
      {"children not a list", inst(R"("children": {})"), D("scenes/a.json") + ": object \"K\": \"children\" must be a list"},
      {"misspelt key", inst(R"("overide": {})"), D("scenes/a.json") + ": object #1: unknown key \"overide\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
}

TEST_F(TemplateTest, EachBadExtensionNamesTheTemplateFileAndTheKey) {
  auto& a = t.engine.assets();
  // Each of these two extends the other. Adding them gives no error; the loop is found when a
  // scene asks for one of them.
  a.AddDocument("templates/loop_a.json", R"({"extends": "loop_b"})");
  a.AddDocument("templates/loop_b.json", R"({"extends": "loop_a", "name": "B"})");
  a.AddDocument("templates/self.json", R"({"extends": "self"})");
  a.AddDocument("templates/orphan.json", R"({"extends": "ghost"})");
  a.AddDocument("templates/bad_field.json", R"({"extends": "knob", "override": {"Label > Dial": {"txt": "x"}}})");
  // An extending template cannot list behaviours for its root. It gets them from the base and
  // changes them through "override".
  a.AddDocument("templates/bad_key.json", R"({"extends": "knob", "behaviours": []})");
  a.AddDocument("templates/bad_child.json", R"({"extends": "knob", "children": [{"name": "C", "behaviours": [{"type": "Dial", "valeu": 1}]}]})");
  // The common start of the messages: the scene, the object by its index and the word before the
  // template's name. Whatever goes wrong inside a template is added behind it.
  const std::string scene = D("scenes/a.json") + ": object #0: template ";
  // Every "extends" that is followed adds its own file to the message, so the chain can be read
  // from the scene down to the fault. A loop is reported with the names in the order they were
  // visited, closing with the one that came up twice. "bad_field" gives no name of its own, so its
  // root is called "Knob" after the base.
  const BadCase cases[] = {
      {"a loop of two", R"({"objects": [{"template": "loop_a"}]})",
       scene + "\"loop_a\": " + D("templates/loop_a.json") + ": root object: extends \"loop_b\": " + D("templates/loop_b.json") + ": root "
               "object: extends \"loop_a\": template \"loop_a\" holds or extends itself (loop_a > loop_b > loop_a)"},
      {"itself", R"({"objects": [{"template": "self"}]})",
       scene + "\"self\": " + D("templates/self.json") + ": root object: extends \"self\": template \"self\" holds or extends "
               "itself (self > self)"},
      {"a missing base", R"({"objects": [{"template": "orphan"}]})",
       scene + "\"orphan\": " + D("templates/orphan.json") + ": root object: extends \"ghost\": " + D("templates/ghost.json") + ": "
               "cannot read the file (missing or not readable)"},
      {"an unknown field", R"({"objects": [{"template": "bad_field"}]})",
       scene + "\"bad_field\": " + D("templates/bad_field.json") + ": object \"Knob\": override \"Label > Dial\": no field \"txt\""},
      {"behaviours of its own", R"({"objects": [{"template": "bad_key"}]})",
       scene + "\"bad_key\": " + D("templates/bad_key.json") + ": root object: unknown key \"behaviours\""},
      {"a bad extra child", R"({"objects": [{"template": "bad_child"}]})",
       scene + "\"bad_child\": " + D("templates/bad_child.json") + ": object \"C\" > Dial: no field \"valeu\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
  // A failed load leaves nothing half-made behind: the same loop fails the same way again.
  EXPECT_EQ(Load(R"({"objects": [{"template": "loop_b"}]})"),
            D("scenes/a.json") + ": object #0: template \"loop_b\": " + D("templates/loop_b.json") + ": root object: extends "
            "\"loop_a\": " + D("templates/loop_a.json") + ": root object: extends \"loop_b\": template \"loop_b\" holds or "
            "extends itself (loop_b > loop_a > loop_b)");
}

}  // namespace
