// The muzzle flash on the run screen stands on the side the bullet leaves:
// a shot behind flashes left of the runner, mirrored, a shot ahead right.
#include <gtest/gtest.h>

#include "platform/core/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

TEST(MuzzleFlash, StandsOnTheSideTheBulletLeaves) {
  struct Case {
    float tapX;
    int side;
  } cases[] = {{200, -1}, {1080, 1}, {200, -1}};
  testing_support::GameFixture g;
  g.StartRun();
  g.find("EnemySpawner").SetActive(false);
  gl::Object& flash = g.find("Player/Flash0");
  for (const Case& c : cases) {
    gl::InputFrame down, up;
    down.touches.push_back({0, {c.tapX, 300}, gl::TouchPhase::Began});
    up.touches.push_back({0, {c.tapX, 300}, gl::TouchPhase::Ended});
    g.t.engine.Step(down);
    g.t.engine.Step(up);
    for (int i = 0; i < 60 && !flash.activeInHierarchy(); ++i) g.Steps(1);
    ASSERT_TRUE(flash.activeInHierarchy()) << c.side;
    const float dx = flash.Position().x - g.player().object().Position().x;
    EXPECT_GT(dx * static_cast<float>(c.side), 0.3f) << "side " << c.side << ": the flash at " << dx;
    EXPECT_EQ(flash.Get<gl::SpriteRenderer>()->flipX, c.side < 0);
    g.Seconds(1.5);  // the cooldowns run out
  }
}

}  // namespace
