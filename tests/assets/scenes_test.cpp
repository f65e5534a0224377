// The shipped scene documents load and run: the run scene for ten seconds, and each character with its own animation.
#include <gtest/gtest.h>

#include "support/run_fixture.h"

namespace {

TEST(Scenes, TheRunSceneLoadsAndThePlayerRunsTenSeconds) {
  testing_support::TestEngine t(3, &testing_support::GameRegistry(), game::BuildScenes());
  game::Progress(t.store).SetFirstRunSeen();  // the lesson would hold the world still
  ASSERT_EQ(t.engine.LoadScene(1), "");
  // At sixty steps a second, 600 steps are the ten seconds of the test's name.
  t.Steps(600);
  gl::Object* p = t.scene().FindWithTag("Player");
  ASSERT_NE(p, nullptr);
  auto* player = p->Get<game::PlayerManager>();
  EXPECT_EQ(player->health(), 3);
  EXPECT_GT(p->Position().x, 60);
  // Three points of health light Icon2 but not Icon3, so the icons count from zero.
  EXPECT_EQ(t.scene().FindByName("Canvas")->Find("Health/Icon2")->activeSelf(), true);
  EXPECT_EQ(t.scene().FindByName("Canvas")->Find("Health/Icon3")->activeSelf(), false);
}

TEST(Scenes, EveryCharacterRunsWithItsOwnAnimation) {
  for (int c = 0; c < game::kCharacterCount; ++c) {
    testing_support::TestEngine t(3, &testing_support::GameRegistry(), game::BuildScenes());
    // The choice goes into the store before LoadScene, so that the run scene comes up with this
    // character.
    game::Progress(t.store).Unlock(c);
    game::Progress(t.store).SelectCharacter(c);
    ASSERT_EQ(t.engine.LoadScene(1), "");
    t.Steps(2);
    auto* art = t.scene().FindWithTag("Player")->Find("Art")->Get<gl::SpriteRenderer>();
    // Every index from 2 up is expected to be the witch, so a further character needs its own
    // branch here.
    EXPECT_NE(art->picture.name.find(c == 0 ? "detective" : c == 1 ? "professor" : "witch"), std::string::npos);
    gl::InputFrame swipe;
    // S is down for one step only; the dodge must still be playing ten steps later.
    swipe.keysDown.push_back(gl::Key::S);
    t.engine.Step(swipe);
    t.Steps(10);
    EXPECT_TRUE(t.scene().FindWithTag("Player")->Get<game::PlayerManager>()->isDodgingAnim());
  }
}

}  // namespace
