// "cells" in a document: children made from one template when the document is
// read, named so that other objects can point at them, each item with its own
// override, and one clear message for each way of getting it wrong.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Points at cells by path, as the run's managers point at hearts and buttons.
class Watcher : public gl::Behaviour {
 public:
  // Ties the document keys to members: "icons" fills the vector of references, and "Poke" is the
  // name an onClick entry gives in its "call".
  static void Describe(gl::Fields<Watcher>& f) {
    f.Refs("icons", &Watcher::icons);
    f.Operation("Poke", &Watcher::Poke);
  }
  void Poke() { ++pokes; }
  std::vector<gl::Ref<gl::UiImage>> icons;
  // Counts calls, so a test can tell one click that arrived from none or two.
  int pokes = 0;
};

// Built once, on first use, and shared by the tests here. It is a function static because each
// fixture hands its address to an engine, so it has to outlive them all. Watcher is added beside
// the platform's own behaviours, which lets a scene name it as a "type".
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Watcher>("Watcher");
    return reg;
  }();
  return r;
}

struct CellsTest : ::testing::Test {
  TestEngine t{7, &Registry()};
  // Runs before each test body, so both templates are in place before a scene that names them is
  // loaded.
  void SetUp() override {
    t.engine.assets().AcceptAllMedia(true);
    t.engine.assets().AddDocument("templates/heart.json", R"({"name": "Heart", "behaviours": [
        {"type": "UiRect", "size": [40, 40]}, {"type": "UiImage", "picture": "full"}]})");
    t.engine.assets().AddDocument("templates/button.json", R"({"name": "Button", "behaviours": [
        {"type": "UiRect", "size": [200, 80]}, {"type": "UiImage"}, {"type": "UiButton"}],
      "children": [{"name": "Label", "behaviours": [{"type": "UiRect"}, {"type": "UiLabel", "text": "?"}]}]})");
  }
  // A scene of a watcher and a canvas whose "Health" row carries `cells`.
  std::string Load(const std::string& cells, const std::string& watched = "[]") {
    // Both arguments are spliced into the scene as raw JSON, so each must be a complete value. A
    // bad `cells` must still parse as JSON, or the test would meet a syntax error instead of the
    // message it is after. The own Label is 60 wide and the spacing 10, which the positions
    // expected below depend on.
    t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [
        {"name": "Boss", "behaviours": [{"type": "Watcher", "icons": )" + watched + R"(}]},
        {"name": "Canvas", "children": [
          {"name": "Health", "behaviours": [{"type": "UiRect", "anchor": [0, 1], "pivot": [0, 1], "size": [400, 40]},
                                            {"type": "UiLayout", "kind": "horizontal", "spacing": [10, 0], "blockAnchor": [0, 1]}],
           "children": [{"name": "Label", "behaviours": [{"type": "UiRect", "size": [60, 40]}]}],
           "cells": )" + cells + R"(}]}]})");
    // An empty string means the scene loaded; otherwise this is the error text.
    return t.engine.LoadScene(0);
  }
  // The path starts below Canvas, so "Health/Icon0" here is "Canvas/Health/Icon0" in a document's
  // reference.
  gl::Object& Find(const std::string& path) {
    gl::Object* o = t.scene().FindByName("Canvas")->Find(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return *o;
  }
};

TEST_F(CellsTest, ACountMakesNumberedChildrenThatReferencesAndTheLayoutFind) {
  // The watcher stands before the canvas in the scene, so its references name cells that come
  // later in the document.
  ASSERT_EQ(Load(R"({"template": "heart", "count": 3, "name": "Icon"})",
                 R"(["Canvas/Health/Icon0", "Canvas/Health/Icon2"])"),
            "");
  gl::Object& health = Find("Health");
  ASSERT_EQ(health.ChildCount(), 4);
  const char* names[] = {"Label", "Icon0", "Icon1", "Icon2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(health.GetChild(i)->name(), names[i]) << "the own child first, then the cells";
  auto& watcher = *t.scene().FindByName("Boss")->Get<Watcher>();
  // Stops the test here on a wrong size, since the next lines index the vector.
  ASSERT_EQ(watcher.icons.size(), 2u);
  // Compares addresses: the reference must hold the very component of that cell, not an equal one
  // from a sibling.
  EXPECT_EQ(watcher.icons[0].get(), Find("Health/Icon0").Get<gl::UiImage>());
  EXPECT_EQ(watcher.icons[1].get(), Find("Health/Icon2").Get<gl::UiImage>());
  EXPECT_EQ(Find("Health/Icon1").Get<gl::UiImage>()->picture.name, "full");
  // In the row after the 60 wide label: 60 + 10, then 50 further for each heart.
  EXPECT_FLOAT_EQ(Find("Health/Icon0").Get<gl::UiRect>()->Rect().x, 70);
  // Two hearts further on, each 40 wide plus 10 of spacing: 70 + 2 * 50 = 170.
  EXPECT_FLOAT_EQ(Find("Health/Icon2").Get<gl::UiRect>()->Rect().x, 170);
}

TEST_F(CellsTest, EachItemOverridesItsOwnCopy) {
  // An item without a "name" takes the shared name plus its place in the list. Resume holds place
  // 0, so the next two are Button1 and Button2 and there is no Button0.
  ASSERT_EQ(Load(R"({"template": "button", "name": "Button", "items": [
      {"name": "Resume", "UiButton": {"onClick": [{"object": "Boss", "call": "Poke"}]}, "Label > UiLabel": {"text": "RESUME"}},
      {"Label > UiLabel": {"text": "MENU"}, "UiImage": {"tint": "#ff000080"}},
      {}]})"),
            "");
  EXPECT_EQ(Find("Health/Resume/Label").Get<gl::UiLabel>()->text, "RESUME");
  EXPECT_EQ(Find("Health/Button1/Label").Get<gl::UiLabel>()->text, "MENU");
  EXPECT_EQ(Find("Health/Button2/Label").Get<gl::UiLabel>()->text, "?") << "an empty item is the template as it is";
  // The last pair of hex digits is the alpha: 80 in hex is 128.
  EXPECT_EQ(Find("Health/Button1").Get<gl::UiImage>()->tint, (gl::Color{255, 0, 0, 128}));
  EXPECT_EQ(Find("Health/Button2").Get<gl::UiImage>()->tint, gl::Color{}) << "one item's override is its own";
  Find("Health/Resume").Get<gl::UiButton>()->Click();
  EXPECT_EQ(t.scene().FindByName("Boss")->Get<Watcher>()->pokes, 1);
  // Only Resume was given an onClick, so this click must leave the count at 1.
  Find("Health/Button1").Get<gl::UiButton>()->Click();
  EXPECT_EQ(t.scene().FindByName("Boss")->Get<Watcher>()->pokes, 1);
}

TEST_F(CellsTest, ABadCellsNamesTheFileTheObjectAndTheKey) {
  struct Case {
    const char* cells;
    // A fragment to be found within the message, not the whole of it.
    const char* says;
  } cases[] = {
      {R"({"template": "nothing", "count": 2, "name": "Icon"})", "cells.template \"nothing\""},
      {R"({"template": "heart", "count": "eight", "name": "Icon"})", "cells.count: expected a whole number"},
      {R"({"template": "heart", "count": -1, "name": "Icon"})", "cells.count: expected a whole number"},
      {R"({"template": "heart", "count": 2})", "cells: needs a \"name\""},
      {R"({"template": "heart", "count": 2, "items": [], "name": "Icon"})", "cells: needs either \"count\" or \"items\""},
      {R"({"count": 2, "name": "Icon"})", "cells: needs a \"template\""},
      {R"({"template": "heart", "count": 2, "name": "Icon", "colour": "red"})", "cells: unknown key \"colour\""},
      {R"({"template": "heart", "items": [3], "name": "Icon"})", "cells.items[0]: expected an override"},
      {R"({"template": "heart", "items": [{"name": 5}], "name": "Icon"})", "cells.items[0].name"},
      {R"(["heart"])", "cells: expected {"},
      // An item's override is read like any other: its message names the cell.
      {R"({"template": "heart", "items": [{"UiImage": {"picture": 3}}], "name": "Icon"})", "Canvas/Health/Icon0"},
  };
  // Each pass puts its scene under the same path and loads it again in the same engine, so a load
  // must work after a failed one. The watcher's list stays at its empty default, so no unresolved
  // reference can add an error of its own.
  for (auto c : cases) {
    std::string error = Load(c.cells);
    EXPECT_NE(error.find("scenes/a.json"), std::string::npos) << c.cells << "\n" << error;
    // The parent's path is enough here; it also matches the last case, whose message names the
    // cell Canvas/Health/Icon0.
    EXPECT_NE(error.find("Canvas/Health"), std::string::npos) << c.cells << "\n" << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.cells << "\n" << error;
  }
}

}  // namespace
