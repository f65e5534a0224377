// A fallen boss leaves nothing that can still hurt: for each boss, a
// projectile it sent before its death fades out and is gone, and brought onto
// the player meanwhile it does no harm; the Spider's thread goes with her.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Kind {
  const char* name;
  std::function<void(gl::Object& boss)> release;  // one projectile, at once
};

const Kind kKinds[] = {
    {"Hunter", [](gl::Object& b) { b.Get<game::HunterManager>()->Shoot(); }},
    {"Nya", [](gl::Object& b) { b.Get<game::NyaManager>()->ActualAttack(); }},
    {"Spider", [](gl::Object& b) { b.Get<game::SpiderManager>()->ActualShootWeb(); }},
};

TEST(FallenBoss, ItsProjectilesInFlightFadeOutHarmlessAndTheSpidersThreadGoes) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    GameFixture g;
    g.StartRun();
    g.find("EnemySpawner").SetActive(false);
    g.find("BigMonster").SetActive(false);
    auto& director = g.director();
    g.OnlyBoss(k.name);
    g.PlayerAt(250);
    g.Steps(1);
    gl::Object& boss = *director.currentBoss();
    auto* frame = boss.Get<game::BossFrame>();
    for (int i = 0; i < 60 * 20 && !frame->inPos(); ++i) {
      g.player().GrantInvulnerability(1);
      g.Steps(1);
    }
    ASSERT_TRUE(frame->inPos());
    k.release(boss);
    g.Steps(1);
    auto shots = g.s().FindBehaviours<game::BulletBoss>();
    ASSERT_EQ(shots.size(), 1u);
    gl::Ref<gl::Object> shot = &shots[0]->object();
    EXPECT_FALSE(shots[0]->fading());
    // The boss falls; the projectile, still in flight, is brought onto the player.
    while (frame->health() > 0) frame->RemoveHealth();
    g.Steps(1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->Get<game::BulletBoss>()->fading());
    const int health = g.player().health();
    g.player().GrantInvulnerability(0);
    shot->SetPosition(g.player().object().Position());
    g.Steps(2);
    EXPECT_EQ(g.player().health(), health) << "a fading projectile does no harm";
    EXPECT_EQ(g.player().numsStoppingWEB(), 0) << "nor holds";
    g.Seconds(2);
    EXPECT_FALSE(shot) << "gone once faded";
    if (auto* spider = boss.Get<game::SpiderManager>()) {
      EXPECT_FALSE(spider->thread->activeInHierarchy()) << "her thread goes with her";
    }
  }
}

}  // namespace
