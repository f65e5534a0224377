// The endless corridor and its monster on the shipped run scene: blocks laid
// ahead and dropped behind on every map, the scrolling sky, and the catch.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/block.h"
#include "game/world/block_spawner.h"
#include "game/world/move_background.h"
#include "game/world/new_block_collider.h"
#include "platform/camera/camera.h"
#include "platform/core/sprite_renderer.h"
#include "support/game_fixture.h"
#include "support/test_engine.h"

namespace {

using testing_support::GameFixture;

// The blocks of the corridor, oldest first, found by their "next block" triggers.
std::vector<gl::Object*> Blocks(gl::Scene& s) {
  std::vector<gl::Object*> out;
  for (auto* c : s.FindBehaviours<game::NewBlockCollider>()) out.push_back(c->object().parent());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Position().x < b->Position().x; });
  return out;
}

TEST(Corridor, StaysFourBlocksDeepOnEveryMapWhileThePlayerRuns) {
  struct Case {
    int map;
    float spacing;
    const char* floorOf;  // the start of every floor picture of the map; empty: painted in the block
  } cases[] = {{game::kMansion, 24, "level/mansion_floor"},
               {game::kLaboratory, 24, "level/lab_floor"},
               {game::kCemetery, 24, ""},
               {game::kCaves, 24.6f, "level/caves_floor"}};
  for (auto c : cases) {
    GameFixture g(5);
    g.StartRun(c.map);
    // No boss, enemies or traps and their objects: only the corridor.
    g.find("BossManager").SetActive(false);
    g.find("EnemySpawner").SetActive(false);
    EXPECT_EQ(Blocks(g.s()).size(), 2u) << "map " << c.map << ": the first two";
    std::size_t objectsAt30 = 0;
    for (int second = 1; second <= 60; ++second) {
      g.Seconds(1);
      auto blocks = Blocks(g.s());
      ASSERT_LE(blocks.size(), 4u) << "map " << c.map << " at " << second << " s";
      const float px = g.player().object().Position().x;
      // The view's right edge never runs past the newest block, and blocks lie edge to edge.
      const float newestEnd = blocks.back()->Position().x + c.spacing / 2;
      EXPECT_GT(gl::Camera::Main(g.s())->WorldToViewport({newestEnd, 0, 0}).x, 1.0f)
          << "map " << c.map << " at " << second << " s, player at " << px;
      for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_NEAR(blocks[i]->Position().x - blocks[i - 1]->Position().x, c.spacing, 1e-3) << "map " << c.map;
      if (second == 30) objectsAt30 = g.s().ObjectCount();
    }
    EXPECT_EQ(Blocks(g.s()).size(), 4u);
    EXPECT_EQ(g.s().ObjectCount(), objectsAt30) << "map " << c.map << ": the scene does not grow";
    // One floor picture for the whole run, from the map's own list.
    std::string first;
    for (gl::Object* b : Blocks(g.s())) {
      const std::string floor = b->Find("Floor0")->Get<gl::SpriteRenderer>()->picture.name;
      if (first.empty()) first = floor;
      EXPECT_EQ(floor, first) << "map " << c.map;
      if (*c.floorOf) {
        EXPECT_EQ(floor.rfind(c.floorOf, 0), 0u) << floor << " on map " << c.map;
      } else {
        EXPECT_EQ(floor, "level/cemetery_ground");
      }
    }
    EXPECT_EQ(g.shown("Player/Camera/Sky"), c.map == game::kCemetery) << "the sky is the cemetery's";
  }
}

TEST(Corridor, PropsOfTheMapStandInTheBlocks) {
  const char* prefix[] = {"props/mansion", "props/lab", "props/cemetery", "props/caves"};
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    GameFixture g(9);
    g.StartRun(map);
    int props = 0;
    for (auto* r : g.s().FindBehaviours<gl::SpriteRenderer>()) {
      const std::string& name = r->picture.name;
      if (name.rfind("props/", 0) != 0) continue;
      ++props;
      EXPECT_EQ(name.rfind(prefix[map], 0), 0u) << name << " on map " << map;
    }
    EXPECT_GE(props, 4) << "map " << map;
  }
}

// What each map's style puts into its blocks: the wall picture, and props on
// every prop spot, off it by a whole number of units within the style's spread.
TEST(Corridor, EachMapsStyleDressesEveryBlock) {
  struct Case {
    int map;
    const char* wallOf;  // the start of every wall picture of the map
    std::vector<float> spots;
    int spread;  // props lie in [spot - spread, spot + spread)
  } cases[] = {{game::kMansion, "level/mansion_wall", {-8, 0, 8}, 5},
               {game::kLaboratory, "level/lab_wall", {-8, 0, 8}, 5},
               {game::kCemetery, "level/cemetery_fence", {-6, 6}, 3},
               {game::kCaves, "level/caves_wall", {-7, 5}, 5}};
  for (const auto& c : cases) {
    int lowest = 99, highest = -99;
    for (std::uint64_t seed : {3, 4, 5, 6, 7, 8}) {
      GameFixture g(seed);
      g.StartRun(c.map);
      auto* spawner = g.s().FindBehaviour<game::BlockSpawner>();
      ASSERT_NE(spawner->Style(), nullptr);
      EXPECT_EQ(spawner->Style()->showsSky, c.map == game::kCemetery);
      for (gl::Object* b : Blocks(g.s())) {
        for (const char* wall : {"Wall0", "Wall1"}) {
          const std::string picture = b->Find(wall)->Get<gl::SpriteRenderer>()->picture.name;
          EXPECT_EQ(picture.rfind(c.wallOf, 0), 0u) << picture << " on map " << c.map;
        }
        EXPECT_EQ(b->Get<game::Block>(), nullptr) << "a dressed block lets its Block go";
        std::vector<gl::Object*> props;
        for (gl::Object* child : b->children())
          if (child->name().find("_") != std::string::npos) props.push_back(child);
        ASSERT_EQ(props.size(), c.spots.size()) << "map " << c.map << ": one prop per spot";
        for (std::size_t i = 0; i < props.size(); ++i) {
          const float off = props[i]->localPosition().x - c.spots[i];
          EXPECT_EQ(off, static_cast<float>(static_cast<int>(off))) << "map " << c.map;
          lowest = std::min(lowest, static_cast<int>(off));
          highest = std::max(highest, static_cast<int>(off));
          EXPECT_EQ(props[i]->localPosition().y, -3) << "map " << c.map;
        }
      }
    }
    EXPECT_GE(lowest, -c.spread) << "map " << c.map;
    EXPECT_LT(highest, c.spread) << "map " << c.map;
    EXPECT_LT(lowest, highest) << "map " << c.map << ": props do scatter";
  }
}

TEST(Corridor, EveryMapNeedsAStyleAndEveryStyleABlock) {
  const std::string style = R"({"block": "block_painted", "blockOffset": [24, 0, 0]})";
  struct Case {
    std::string styles, error;
  } cases[] = {
      {style + "," + style + "," + style, ".mapStyles: needs 4 entries, has 3"},
      {style + "," + style + R"(, {"blockOffset": [1, 0, 0]}, )" + style, ".mapStyles: entry 2: block: required, and not set"},
      {style + "," + style + "," + style + R"(, {"block": "block_caves", "propSpreads": 5})", ".mapStyles: entry 3: no field \"propSpreads\""},
      {style + "," + style + "," + style + R"(, {"block": "block_cemetry"})", ".mapStyles: entry 3: block: "},
  };
  for (const auto& c : cases) {
    testing_support::TestEngine t(1, &testing_support::GameRegistry());
    t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Spawner", "behaviours": [
      {"type": "BlockSpawner", "mapStyles": [)" + c.styles + "]}]}]}");
    const std::string error = t.engine.LoadScene(0);
    const std::string at = t.engine.assets().DisplayName("scenes/a.json") + ": object \"Spawner\" > BlockSpawner" + c.error;
    EXPECT_EQ(error.substr(0, at.size()), at) << error;
  }
}

TEST(Corridor, WalkingBackOverABlocksStartLaysNothingMore) {
  GameFixture g;
  g.StartRun();
  g.StandStill();
  auto* spawner = g.s().FindBehaviour<game::BlockSpawner>();
  const int laid = spawner->block;
  gl::Object* second = Blocks(g.s())[1];
  const float trigger = second->Find("NextBlock")->Position().x;
  gl::Object& p = g.player().object();
  for (float x : {trigger, trigger - 2, trigger, trigger + 2, trigger}) {
    p.SetPosition({x, p.Position().y, 0});
    g.Steps(1);
  }
  EXPECT_EQ(spawner->block, laid + 1);
}

TEST(Monster, CatchesAPlayerWhoStandsStill) {
  GameFixture g;
  g.StartRun();
  g.StandStill();
  float caughtAt = -1;
  for (int step = 0; step < 60 * 60 && caughtAt < 0; ++step) {
    g.Steps(1);
    if (g.player().health() <= 0) caughtAt = g.player().object().Position().x - g.monster().object().Position().x;
  }
  ASSERT_GE(caughtAt, 0) << "never caught";
  EXPECT_LT(caughtAt, 3.0f);
  // After the catch it walks on until it stands in view, then waits there.
  g.Seconds(3);
  auto* cam = gl::Camera::Main(g.s());
  gl::Vec3 behind = g.monster().object().Position() - gl::Vec3{2, 0, 0};
  EXPECT_GT(cam->WorldToViewport(behind).x, 0);
  EXPECT_EQ(g.monster().currentSpeed(), 0);
}

TEST(Monster, KeepsThePacesFarAwayAcceleratesNearAndCatchesBelowThreeUnits) {
  struct Case {
    float gap;
    bool accelerates, caught;
  } cases[] = {{200, false, false}, {125.05f, false, false}, {125, true, false}, {3.05f, true, false}, {2.95f, true, true}};
  for (auto c : cases) {
    GameFixture g;
    g.StartRun();
    g.StandStill();
    gl::Object& p = g.player().object();
    p.SetPosition({0, p.Position().y, 0});
    // The monster moves before it measures: place it so that the gap it sees is c.gap.
    const float before = g.monster().currentSpeed();
    g.monster().object().SetPosition({-c.gap - before / 60, p.Position().y, 0});
    g.Steps(1);
    EXPECT_EQ(g.monster().currentSpeed() > before, c.accelerates) << "gap " << c.gap;
    EXPECT_EQ(g.player().health() <= 0, c.caught) << "gap " << c.gap;
  }
}

TEST(Monster, ThePlayersInvulnerabilityDoesNotSaveThemFromIt) {
  GameFixture g;
  g.StartRun();
  g.StandStill();
  g.player().GrantInvulnerability(5);
  g.monster().object().SetPosition(g.player().object().Position() - gl::Vec3{1, 0, 0});
  g.Steps(1);
  EXPECT_LE(g.player().health(), 0);
}

TEST(Background, LayersScrollWithTheRunAndWrapAtTheirBounds) {
  struct Case {
    float speed, from;
    bool prop;
    float to;
  } cases[] = {
      {-1, -5, false, -5.1f},     // 6 units a second at 60 steps: a tenth a step
      {-1, -17.95f, false, 0},    // past the start: back to the end
      {0, -18, false, 0},         // exactly at the start wraps too
      {1, -0.05f, false, -18},    // past the end: back to the start
      {-1, -17.95f, true, -18.05f},  // a prop only moves
  };
  for (auto c : cases) {
    GameFixture g;
    g.StartRun(game::kCemetery);
    gl::Object& layer = g.find("Player/Camera/Sky/Hills");
    auto* mb = layer.Get<game::MoveBackground>();
    mb->speed = c.speed;
    mb->prop = c.prop;
    layer.SetLocalPosition({c.from, layer.localPosition().y, 0});
    g.Steps(1);
    // The runner starts at 6 a second and gains a little speed each step.
    EXPECT_NEAR(layer.localPosition().x, c.to, 1e-3) << "from " << c.from << " at speed " << c.speed;
  }
}

TEST(Effects, DestroySelfRemovesItsObjectAfterItsTimeInScaledTime) {
  testing_support::TestEngine t(1, &testing_support::GameRegistry());
  t.engine.assets().AddDocument("scenes/a.json",
                                R"({"objects": [{"name": "Splash", "behaviours": [{"type": "DestroySelf", "time": 0.5}]}]})");
  ASSERT_EQ(t.engine.LoadScene(0), "");
  t.Steps(27);
  EXPECT_NE(t.scene().FindByName("Splash"), nullptr);
  t.scene().SetTimeScale(0);
  t.Steps(120);
  EXPECT_NE(t.scene().FindByName("Splash"), nullptr) << "a pause holds it";
  t.scene().SetTimeScale(1);
  t.Steps(6);
  EXPECT_EQ(t.scene().FindByName("Splash"), nullptr);
}

}  // namespace

namespace {

// In plain floats the monster caught a player who ran undisturbed at 5.8 km on
// every map: far from the origin the gap rounded under the monster's near line.
TEST(Monster, NeverCatchesARunnerWhoIsNeverHeldHoweverLongTheRun) {
  for (int map = 0; map < testing_support::ShippedCount("maps"); ++map) {
    GameFixture g;
    g.StartRun(map);
    g.find("EnemySpawner").SetActive(false);  // nothing in the way: only the chase
    g.find("BossManager").SetActive(false);   // and no boss to hurt the runner
    while (g.ui().currentDistance() < 7000) {
      g.Steps(600);
      ASSERT_GE(g.player().health(), 1) << "caught at " << g.ui().currentDistance() << " m on map " << map;
    }
  }
}

}  // namespace
