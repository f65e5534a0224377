// Traps on the shipped run scene: each kind costs a point of health once, and
// nothing to a player with the item for its kind; the first-hit protection
// spends itself and leaves the trap armed; dodging, invulnerability and a dead player are
// left alone; the wood trap opens once within five units; traps go behind
// the left edge.
#include <gtest/gtest.h>

#include "game/enemies/trap_manager.h"
#include "game/state/items.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

struct Traps : GameFixture {
  void Start(std::initializer_list<int> items = {}) {
    int slot = 15;
    for (int id : items) t.store.SetInt(game::ItemOwnedKey(slot++), id);
    StartRun();
    s().FindByName("EnemySpawner")->SetActive(false);
    monster().object().Translate({-500, 0, 0});
  }
  float px() { return player().object().Position().x; }
  game::TrapManager& Lay(const std::string& kind, float dx) {
    const float y = find("EnemySpawner/TrapPoints/" + std::string(1, static_cast<char>(std::toupper(kind[0]))) + kind.substr(1))
                        .Position()
                        .y;
    return *Make("traps/" + kind, {px() + dx, y, 0}).Get<game::TrapManager>();
  }
  // The player runs over a trap laid a little ahead and on past it. The waits are
  // short enough that a trap passed is not yet removed behind the screen's edge.
  void RunOver(game::TrapManager& trap) {
    trap.object().SetPosition({px() + 2, trap.object().Position().y, 0});
    Seconds(0.75);
  }
};

TEST(Traps, EachKindCostsOneHealthOnceUnlessItsItemIsActive) {
  struct Case {
    const char* kind;
    int item;  // 0: none
    int lost;
  } cases[] = {{"fire", 0, 1},     {"stone", 0, 1}, {"tentacle", 0, 1}, {"wood", 0, 1},
               {"fire", 3, 0},     {"stone", 4, 0}, {"tentacle", 5, 0}, {"stone", 3, 1},
               {"tentacle", 4, 1}, {"fire", 5, 1},  {"wood", 3, 1}};
  for (auto c : cases) {
    Traps f;
    if (c.item != 0) {
      f.Start({c.item});
    } else {
      f.Start();
    }
    const int h = f.player().health();
    game::TrapManager& trap = f.Lay(c.kind, 2);
    f.Seconds(0.75);
    EXPECT_EQ(h - f.player().health(), c.lost) << c.kind << " with item " << c.item;
    f.RunOver(trap);  // the same trap met again
    EXPECT_EQ(h - f.player().health(), c.lost) << c.kind << " with item " << c.item << ": at most once";
    EXPECT_EQ(f.player().trapHits(), c.lost);
  }
}

TEST(Traps, FirstHitProtectionIsSpentEvenOnAnImmuneTrapAndLeavesTheTrapArmed) {
  Traps f;
  f.Start({8, 3});
  const int h = f.player().health();
  game::TrapManager& fire = f.Lay("fire", 2);
  f.Seconds(0.75);
  EXPECT_FALSE(f.player().firstHitProtection()) << "spent on the fire trap the player is immune to";
  EXPECT_EQ(f.player().health(), h);
  EXPECT_FALSE(fire.used());
  f.RunOver(fire);
  EXPECT_EQ(f.player().health(), h) << "fire is harmless to this player";
  game::TrapManager& stone = f.Lay("stone", 2);
  f.Seconds(0.75);
  EXPECT_EQ(f.player().health(), h - 1) << "the next trap wounds";
  f.RunOver(stone);
  EXPECT_EQ(f.player().health(), h - 1);
  // The trap whose blow the protection took stays armed and wounds when met again.
  Traps g;
  g.Start({8});
  const int gh = g.player().health();
  game::TrapManager& wood = g.Lay("wood", 2);
  g.Seconds(0.75);
  EXPECT_EQ(g.player().health(), gh);
  EXPECT_FALSE(wood.used()) << "still armed";
  g.RunOver(wood);
  EXPECT_EQ(g.player().health(), gh - 1) << "the same trap wounds on a later contact";
  EXPECT_TRUE(wood.used());
  g.RunOver(wood);
  EXPECT_EQ(g.player().health(), gh - 1) << "and then it is spent";
}

TEST(Traps, DodgeInvulnerabilityAndADeadPlayerAreLeftAlone) {
  {
    Traps f;
    f.Start();
    f.player().GrantInvulnerability(5);
    const int h = f.player().health();
    game::TrapManager& trap = f.Lay("stone", 2);
    f.Seconds(0.75);
    EXPECT_EQ(f.player().health(), h);
    EXPECT_FALSE(trap.used()) << "still armed";
  }
  {
    Traps f;
    f.Start({8});
    f.player().TakeHit({game::HitKind::Monster, "test"});
    game::TrapManager& trap = f.Lay("fire", 0.2f);
    f.Steps(3);
    EXPECT_EQ(f.player().health(), 0);
    EXPECT_TRUE(f.player().firstHitProtection()) << "no trap acts on a dead player";
    EXPECT_FALSE(trap.used());
  }
  {
    Traps f;
    f.Start();
    f.player().StartDodgingAnim();
    const int h = f.player().health();
    game::TrapManager& trap = f.Lay("tentacle", 0.3f);
    f.Steps(3);
    f.player().StopDodgingAnim();
    f.Steps(3);
    EXPECT_EQ(f.player().health(), h) << "only the start of a contact is judged";
    EXPECT_FALSE(trap.used());
  }
}

TEST(Traps, TheWoodTrapOpensOnceWithinFiveUnitsAndTheOthersNever) {
  for (const char* kind : {"wood", "fire", "stone", "tentacle"}) {
    Traps f;
    f.Start();
    f.player().StopPlayer();
    game::TrapManager& trap = f.Lay(kind, 5.5f);
    f.Steps(3);
    EXPECT_FALSE(trap.activated()) << kind << ": 5.5 units away";
    trap.object().Translate({-0.6f, 0, 0});  // 4.9 units
    f.Steps(2);
    trap.object().Translate({-2, 0, 0});
    f.Steps(2);
    trap.object().Translate({4, 0, 0});
    f.Steps(2);
    trap.object().Translate({-4, 0, 0});
    f.Steps(2);
    const int opens = trap.object().Get<gl::Animator>()->TriggerCount("Open");
    const bool wood = std::string(kind) == "wood";
    EXPECT_EQ(trap.activated(), wood) << kind;
    EXPECT_EQ(opens, wood ? 1 : 0) << kind;
  }
}

TEST(Traps, ATrapGoesFiveUnitsPastTheLeftEdge) {
  Traps f;
  f.Start();
  game::TrapManager& near = f.Lay("fire", -6);  // the view starts about 3.9 behind the player
  f.Lay("fire", -25);
  f.Steps(2);
  EXPECT_FALSE(near.object().destroyPending());
  EXPECT_EQ(f.s().FindBehaviours<game::TrapManager>().size(), 1u) << "the far one is gone";
}

TEST(Traps, TheSpawnerLaysTrapsAheadOfThePlayer) {
  GameFixture g;
  g.StartRun();
  g.monster().object().Translate({-5000, 0, 0});  // a held player is not caught meanwhile
  g.player().StopPlayer();
  g.Seconds(10.2);
  auto traps = g.s().FindBehaviours<game::TrapManager>();
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_NEAR(traps[0]->object().Position().x - g.player().object().Position().x, 15, 1e-3);
}

}  // namespace

namespace {

// The trap chain lays traps ahead of a living player only: a dead one stands
// still, and traps laid then would pile up for as long as the death screen stays.
TEST(Traps, NoneAreLaidWhileThePlayerIsDead) {
  for (bool dead : {false, true}) {
    testing_support::GameFixture g;
    g.StartRun();
    g.monster().object().Translate({-5000, 0, 0});  // only the traps matter here
    g.player().GrantInvulnerability(1000);
    if (dead) g.player().TakeHit({game::HitKind::Monster, "test"});
    int laid = 0;
    for (int second = 0; second < 40; ++second) {
      g.Seconds(1);
      laid = std::max(laid, static_cast<int>(g.s().FindBehaviours<game::TrapManager>().size()));
    }
    if (dead) EXPECT_EQ(laid, 0);
    else EXPECT_GE(laid, 1) << "a living player meets traps within 40 s";
  }
}

}  // namespace
