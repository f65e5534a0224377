// Animation documents played by the Animator: events call a named operation
// at their moment, a bad document is named, a clip far shorter than a step
// still loops within its length, and animators of one controller keep their
// parameters and triggers apart.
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

// Animators share their controller's parameters until one sets its own: what
// one sets reaches no other, and a controller set again starts from the document.
TEST_F(AnimationTest, AnimatorsOfOneControllerKeepTheirParametersAndTriggersApart) {
  t.engine.assets().AddDocument("animations/run.json", R"({
    "entry": "Run", "parameters": {"Speed": 1},
    "states": [{"name": "Run", "length": 1, "loop": true, "speed": "Speed"}, {"name": "Hit", "length": 1, "loop": true}],
    "transitions": [{"from": "*", "to": "Hit", "trigger": "Hit"}]})");
  ASSERT_EQ(Load(R"({"objects": [{"name": "A", "behaviours": [{"type": "Animator", "controller": "run"}]},
                                {"name": "B", "behaviours": [{"type": "Animator", "controller": "run"}]}]})"), "");
  t.Steps(1);
  auto* a = t.scene().FindByName("A")->Get<gl::Animator>();
  auto* b = t.scene().FindByName("B")->Get<gl::Animator>();
  a->SetFloat("Speed", 1);  // as it is
  a->SetFloat("Speed", 2);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2);
  EXPECT_FLOAT_EQ(b->GetFloat("Speed"), 1);
  const float a0 = a->stateTime(), b0 = b->stateTime();
  t.Steps(15);
  EXPECT_NEAR(a->stateTime() - a0, 2 * (b->stateTime() - b0), 1e-4) << "the state's speed is the animator's own";
  a->SetController(a->controller);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1);
  for (int k = 0; k < 3; ++k) a->SetTrigger("Hit");
  a->SetTrigger("Jump");  // taken by no transition, still counted
  b->SetTrigger("Hit");
  EXPECT_EQ(a->TriggerCount("Hit"), 3);
  EXPECT_EQ(a->TriggerCount("Jump"), 1);
  EXPECT_EQ(a->TriggerCount("Run"), 0);
  EXPECT_EQ(a->LastTrigger(), "Jump");
  EXPECT_EQ(b->TriggerCount("Hit"), 1);
  EXPECT_EQ(b->LastTrigger(), "Hit");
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
