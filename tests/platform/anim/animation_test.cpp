// Animation documents played by the Animator: events call a named operation
// at their moment, a bad document is named, and a clip far shorter than a step
// still loops within its length.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/animation.h"
#include "support/documents.h"
#include "support/test_engine.h"

namespace {

using testing_support::OneBehaviour;
using testing_support::Shown;
using testing_support::TestEngine;

// What the animation events call.
class Poker : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Poker>& f) { f.Operation("Poke", &Poker::Poke); }
  void Poke() { ++pokes; }
  int pokes = 0;
};

const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Poker>("Poker");
    return reg;
  }();
  return r;
}

struct AnimationTest : testing_support::DocumentTest {
  AnimationTest() : DocumentTest(Registry()) {}
};

TEST_F(AnimationTest, AnimationEventsCallANamedOperationAtTheRightStep) {
  t.engine.assets().AddDocument("animations/poke.json", R"({
    "entry": "Idle", "parameters": {"Speed": 1},
    "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Dodge", "length": 0.5, "next": "Idle", "events": [{"time": 0.25, "call": "Poke"}]}],
    "transitions": [{"from": "*", "to": "Dodge", "trigger": "Dodge"}]})");
  ASSERT_EQ(Load(R"({"objects": [{"name": "P", "behaviours": [
      {"type": "Poker"}, {"type": "Animator", "controller": "poke"}]}]})"), "");
  gl::Object* p = t.scene().FindByName("P");
  t.Steps(1);
  auto* anim = p->Get<gl::Animator>();
  anim->SetTrigger("Dodge");
  EXPECT_EQ(anim->CurrentStateName(), "Dodge");
  t.Steps(14);  // 14/60 s < 0.25 s
  EXPECT_EQ(p->Get<Poker>()->pokes, 0);
  t.Steps(1);  // 15/60 s = 0.25 s
  EXPECT_EQ(p->Get<Poker>()->pokes, 1);
  t.Steps(15);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_EQ(p->Get<Poker>()->pokes, 1);
}

TEST_F(AnimationTest, BadAnimationDocumentsAreNamed) {
  t.engine.assets().AddDocument("animations/bad.json",
                                R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "call": "X"}]}]})");
  EXPECT_EQ(Load(R"({"objects": [{"name": "P", "behaviours": [{"type": "Animator", "controller": "bad"}]}]})"),
            Shown("scenes/a.json") + ": object \"P\" > Animator.controller: " + Shown("animations/bad.json") + ": state \"A\".events[0].time: "
            "must lie within the clip's length");
}

TEST_F(AnimationTest, AClipFarShorterThanAStepLoopsWithinItsLength) {
  // 1/60 s over 1e-30 s is past any int: the lap count must not go through one.
  ASSERT_EQ(LoadAnimation(R"({"states": [{"name": "A", "length": 1e-30, "loop": true}]})"), "");
  t.Steps(3);
  const float time = t.scene().FindByName("P")->Get<gl::Animator>()->stateTime();
  EXPECT_GE(time, 0.0f);
  EXPECT_LE(time, 1e-30f);
}

}  // namespace
