// The engine's step and its scenes by build index: a load asked for during a
// step happens at its end, a missing scene is named, and the advert card takes
// the step's input while it covers the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/documents.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

using testing_support::Shown;

TEST(Engine, ASceneLoadAtTheEndOfTheStepDiscardsEveryObject) {
  TestEngine t;
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Old", "tag": "Player"}, {"name": "Older"}]})");
  t.engine.assets().AddDocument("scenes/b.json", R"({"objects": [{"name": "Fresh"}]})");
  ASSERT_EQ(t.engine.LoadScene(0), "");
  gl::Ref<gl::Object> old(t.scene().FindWithTag("Player"));
  t.scene().LoadScene(1);
  EXPECT_TRUE(old);  // not before the step ends
  t.Steps(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(t.scene().buildIndex(), 1);
  EXPECT_EQ(t.scene().ObjectCount(), 1u);
  EXPECT_NE(t.scene().FindByName("Fresh"), nullptr);
}

TEST(Engine, AMissingSceneFileIsNamed) {
  TestEngine t;
  EXPECT_EQ(t.engine.LoadScene(1), Shown("scenes/b.json") + ": cannot read the file (missing or not readable)");
  EXPECT_EQ(t.engine.LoadScene(7), "no scene with build index 7");
}

TEST(Engine, TheEngineStepsTheAdvertServiceAndTheCardCoversTheGame) {
  TestEngine t;
  t.engine.NewScene();
  t.ads.UseDesktopRules();
  t.ads.Show("Rewarded_Android");
  gl::InputFrame tap;
  tap.touches.push_back({0, {100, 100}, gl::TouchPhase::Began});
  tap.keysDown.push_back(gl::Key::Space);
  t.engine.Step(tap);
  EXPECT_TRUE(t.engine.input().touches().empty());
  EXPECT_FALSE(t.engine.input().GetKeyDown(gl::Key::Space));
  t.Steps(static_cast<int>(t.ads.cardSeconds * 60) + 1);
  EXPECT_EQ(t.ads.card(), nullptr) << "watched to the end";
  t.engine.Step(tap);
  EXPECT_EQ(t.engine.input().touches().size(), 1u);
}

}  // namespace
