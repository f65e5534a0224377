// The order of a step, destroys, timed tasks and contacts, on tiny scenes built in code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/contacts/trigger_shape.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Runs small scenes a set number of steps and compares what happened with an expected order. Each
// Probe writes the hooks called on it to this shared journal as its object's name and a word, and
// the tests read those lines back, whole or filtered down to contacts. Timed tasks are followed
// through counters and lists local to a test. The journal outlives the scenes, so the fixture
// empties it before each test, and tests empty it again to look at one stretch of steps alone.
std::vector<std::string> journal;

class Probe : public gl::Behaviour {
 public:
  void OnCreated() override { Log("created"); }
  void OnActivated() override { Log("activated"); }
  void OnStart() override { Log("start"); }
  // Logs before it calls onFrame, so whatever the callback causes is journalled after this
  // object's own frame line.
  void OnFrame() override {
    Log("frame");
    if (onFrame) onFrame(*this);
  }
  void OnDeactivated() override { Log("deactivated"); }
  void OnDestroyed() override { Log("destroyed"); }
  void OnContactBegin(const gl::Contact& c) override { Log("contact " + c.other.name()); }
  void Log(const std::string& what) { journal.push_back(object().name() + " " + what); }

  // Has no end of its own: it runs until the scene ends it, and count must stay valid until then.
  // With every at 0 it counts once a step.
  gl::TimedTask Counter(int* count, double every) {
    for (;;) {
      co_await gl::Wait(every);
      ++*count;
    }
  }
  std::function<void(Probe&)> onFrame;
};

struct SceneTest : ::testing::Test {
  void SetUp() override { journal.clear(); }
  TestEngine t;
  // Must stay below t, because members are initialised in declaration order and this one uses the
  // engine.
  gl::Scene& s = t.engine.NewScene();
  Probe& Add(const std::string& name) { return s.CreateObject(name).Add<Probe>(); }
};

TEST_F(SceneTest, HooksRunInCreationOrderAndNewObjectsStartNextStep) {
  Probe& a = Add("A");
  Add("B");
  a.onFrame = [this](Probe& self) {
    self.onFrame = nullptr;
    Add("C");
  };
  EXPECT_EQ(journal, (std::vector<std::string>{"A created", "A activated", "B created", "B activated"}));
  journal.clear();
  t.Steps(1);
  // C is made inside A's frame hook, so its created and activated lines fall between the two
  // frames. Its start and first frame wait for the next step, where starts come before every
  // frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"A start", "B start", "A frame", "C created", "C activated", "B frame"}));
  journal.clear();
  t.Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"C start", "A frame", "B frame", "C frame"}));
}

// A behaviour with nothing to do rests from the frame updates; woken, it takes
// its turn where its creation order puts it: in the same frame when woken by
// an earlier behaviour, in the next when its turn had already passed, and in
// the next step when woken between steps.
class Sleeper : public Probe {
 public:
  using Behaviour::Rest;
  using Behaviour::Wake;
};

TEST_F(SceneTest, ARestingBehaviourKeepsItsPlaceInTheOrderWhenWoken) {
  Probe& a = Add("A");
  auto& b = s.CreateObject("B").Add<Sleeper>();
  Probe& c = Add("C");
  t.Steps(1);
  b.onFrame = [](Probe& self) {
    self.onFrame = nullptr;
    static_cast<Sleeper&>(self).Rest();
  };
  journal.clear();
  t.Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"A frame", "B frame", "C frame", "A frame", "C frame"}));
  struct Case {
    const char* waker;
    std::vector<std::string> step, next;
  } cases[] = {
      {"A", {"A frame", "B frame", "C frame"}, {"A frame", "B frame", "C frame"}},  // ahead of its turn
      {"C", {"A frame", "C frame"}, {"A frame", "B frame", "C frame"}},             // after it
      {"between", {"A frame", "B frame", "C frame"}, {"A frame", "B frame", "C frame"}},
  };
  for (const Case& k : cases) {
    b.Rest();
    t.Steps(1);  // rests from here on
    journal.clear();
    auto wake = [&b](Probe& self) {
      self.onFrame = nullptr;
      b.Wake();
    };
    if (k.waker == std::string("A")) a.onFrame = wake;
    else if (k.waker == std::string("C")) c.onFrame = wake;
    else b.Wake();
    t.Steps(1);
    EXPECT_EQ(journal, k.step) << k.waker;
    journal.clear();
    t.Steps(1);
    EXPECT_EQ(journal, k.next) << k.waker;
  }
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheStepAndEndsTasksAndContacts) {
  Probe& a = Add("A");
  Probe& b = Add("B");
  b.object().Add<gl::TriggerShape>();
  a.object().Add<gl::TriggerShape>();
  int count = 0;
  b.StartTask(b.Counter(&count, 0));
  t.Steps(2);
  ASSERT_EQ(gl::Contacts(s).PairCount(), 1u);
  gl::Ref<gl::Object> ref(&b.object());
  a.onFrame = [&](Probe&) { s.Destroy(b.object()); };
  journal.clear();
  int before = count;
  t.Steps(1);
  // B still had its frame and its task this step, then went.
  EXPECT_EQ(journal, (std::vector<std::string>{"A frame", "B frame", "B deactivated", "B destroyed"}));
  EXPECT_EQ(count, before + 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(gl::Contacts(s).PairCount(), 0u);
  EXPECT_EQ(s.tasks().LiveCount(), 0u);
  EXPECT_EQ(s.ObjectCount(), 1u);
}

TEST_F(SceneTest, DestroyedRootsAndChildrenLeaveTheirListsAndTheRestKeepTheirOrder) {
  std::vector<gl::Object*> o;
  for (const char* name : {"A", "B", "C", "D", "E"}) o.push_back(&s.CreateObject(name));
  gl::Object& kept = s.CreateObject("kept", o[2]);
  gl::Object& gone = s.CreateObject("gone", o[2]);
  s.Destroy(*o[1]);
  s.Destroy(*o[3]);
  s.Destroy(gone);
  t.Steps(1);
  EXPECT_EQ(s.roots(), (std::vector<gl::Object*>{o[0], o[2], o[4]}));
  EXPECT_EQ(o[2]->children(), (std::vector<gl::Object*>{&kept}));
  EXPECT_EQ(s.ObjectCount(), 4u);
}

// A flush that takes the oldest object and the youngest, then one that takes
// a behaviour older than all that is left: none of them is left in any list,
// whichever end of the lists it sat at.
TEST_F(SceneTest, AFlushLeavesNothingItRemovedInAnyListOldOrYoung) {
  std::vector<Probe*> p;
  for (const char* name : {"A", "B", "C", "D", "E"}) p.push_back(&Add(name));
  t.Steps(1);
  EXPECT_EQ(s.FindBehaviours<Probe>().size(), 5u);  // the kind's list, made before the flushes
  p[2]->onFrame = [&](Probe&) {
    s.Destroy(p[0]->object());
    s.Destroy(p[4]->object());
  };
  t.Steps(1);
  p[2]->onFrame = [&](Probe&) { s.Destroy(*p[1]); };
  t.Steps(1);
  p[2]->onFrame = nullptr;
  journal.clear();
  t.Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"C frame", "D frame"}));
  std::vector<std::string> left;
  for (Probe* q : s.FindBehaviours<Probe>()) left.push_back(q->object().name());
  EXPECT_EQ(left, (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(s.ObjectCount(), 3u);  // B without its probe, C, D
}

TEST_F(SceneTest, DestroyingABehaviourLeavesItsObject) {
  Probe& a = Add("A");
  // Taken now, because a is gone after the step while its object remains.
  gl::Object& o = a.object();
  int count = 0;
  a.StartTask(a.Counter(&count, 0));
  s.Destroy(a);
  t.Steps(1);
  EXPECT_EQ(o.Get<Probe>(), nullptr);
  EXPECT_EQ(s.ObjectCount(), 1u);
  EXPECT_EQ(s.tasks().LiveCount(), 0u);
}

TEST_F(SceneTest, RemovingOneOwnerEndsItsTasksAndNoOneElses) {
  Probe& a = Add("A");
  Probe& a2 = a.object().Add<Probe>();
  Probe& b = Add("B");
  int ca = 0, ca2 = 0, cb = 0, once = 0;
  a.StartTask(a.Counter(&ca, 0));
  a.StartTask(a.Counter(&ca, 0));  // two of one owner: both must end with it
  a2.StartTask(a2.Counter(&ca2, 0));
  b.StartTask(b.Counter(&cb, 0));
  a.StartTask([](int* n) -> gl::TimedTask {  // one that ends on its own first
    co_await gl::Wait(0);
    ++*n;
  }(&once));
  t.Steps(2);
  ASSERT_EQ(once, 1);
  s.Destroy(a);
  t.Steps(1);
  const int a2Then = ca2, bThen = cb, aThen = ca;
  t.Steps(3);
  EXPECT_EQ(ca, aThen);
  EXPECT_EQ(ca2, a2Then + 3);
  EXPECT_EQ(cb, bThen + 3);
  EXPECT_EQ(s.tasks().LiveCount(), 2u);
  s.Destroy(a2.object());
  t.Steps(3);
  EXPECT_EQ(ca2, a2Then + 3 + 1);  // its last step, then gone
  EXPECT_EQ(cb, bThen + 6);
  EXPECT_EQ(s.tasks().LiveCount(), 1u);
}

TEST_F(SceneTest, TasksHaltAtTimeScaleZeroAndEndWithTheirObject) {
  Probe& a = Add("A");
  int count = 0;
  // At 60 steps a second, 30 steps make the 0.5 s of one wait.
  a.StartTask(a.Counter(&count, 0.5));
  t.Steps(30);
  EXPECT_EQ(count, 1);
  s.SetTimeScale(0);
  // Two seconds of steps would give four more counts if the wait still ran.
  t.Steps(120);
  EXPECT_EQ(count, 1);
  s.SetTimeScale(1);
  t.Steps(30);
  EXPECT_EQ(count, 2);
  a.object().SetActive(false);
  // Checked with no step in between: deactivation ends the task at once.
  EXPECT_EQ(s.tasks().LiveCount(), 0u);
  a.object().SetActive(true);
  t.Steps(60);
  EXPECT_EQ(count, 2);  // reactivation does not bring a task back
}

TEST_F(SceneTest, StartingATaskOnAnInactiveObjectDoesNothing) {
  Probe& a = Add("A");
  a.object().SetActive(false);
  int count = 0;
  a.StartTask(a.Counter(&count, 0));
  EXPECT_EQ(s.tasks().LiveCount(), 0u);
  a.object().SetActive(true);
  t.Steps(5);
  EXPECT_EQ(count, 0);
}

TEST_F(SceneTest, DueTasksResumeInTheOrderTheyBeganWaiting) {
  Probe& a = Add("A");
  std::vector<int> order;
  // A coroutine lambda reaches its captures through the lambda object, so task has to outlive the
  // coroutines made from it. The parameters id and wait are copied into each coroutine.
  auto task = [&](int id, double wait) -> gl::TimedTask {
    co_await gl::Wait(wait);
    order.push_back(id);
  };
  // All three run out in the third step: they go in the order they began, not by wait.
  a.StartTask(task(1, 0.05));
  a.StartTask(task(2, 0.04));
  a.StartTask(task(3, 0.045));
  // Two steps make 0.033 s, less than the shortest wait of 0.04. The third brings 0.05 s, which
  // covers all three.
  t.Steps(2);
  EXPECT_TRUE(order.empty());
  t.Steps(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  order.clear();
  a.StartTask(task(4, 0.1));
  a.StartTask(task(5, 0.1));
  t.Steps(6);
  EXPECT_EQ(order, (std::vector<int>{4, 5}));
}

TEST_F(SceneTest, DeactivatingAnObjectFromInsideItsOwnTaskEndsTheTaskSafely) {
  Probe& a = Add("A");
  int after = 0;
  auto task = [&]() -> gl::TimedTask {
    co_await gl::Wait(0.1);
    // Ends the task while its own code is running. The body goes on to the next wait and must
    // never be resumed from there.
    a.object().SetActive(false);
    co_await gl::Wait(0.1);
    ++after;
  };
  a.StartTask(task());
  // Twenty steps make 0.33 s, more than the 0.2 s both waits would need.
  t.Steps(20);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.tasks().LiveCount(), 0u);
}

TEST_F(SceneTest, AWaitOfZeroBegunInAFrameHookResumesInTheNextStep) {
  Probe& a = Add("A");
  std::vector<std::string> order;
  auto task = [&]() -> gl::TimedTask {
    order.push_back("began");
    co_await gl::Wait(0);
    order.push_back("resumed");
  };
  a.onFrame = [&](Probe& self) {
    self.onFrame = nullptr;
    self.StartTask(task());
    order.push_back("frame hook done");
  };
  t.Steps(1);
  // StartTask runs the body at once up to its first wait, so "began" comes before the hook's own
  // last line.
  EXPECT_EQ(order, (std::vector<std::string>{"began", "frame hook done"}));
  t.Steps(1);
  EXPECT_EQ(order, (std::vector<std::string>{"began", "frame hook done", "resumed"}));
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
  gl::Object& parent = s.CreateObject("P");
  gl::Object& child = s.CreateObject("C", &parent);
  parent.SetLocalPosition({10, 2, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2),
  // and moves by (10, 2) to (10, 4).
  gl::Vec3 w = child.Position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
  child.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.Position().x, 0, 1e-5);
  EXPECT_NEAR(child.Position().y, 0, 1e-5);
  // Leaving the parent keeps the world position, not the local one.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.Position().x, 0, 1e-5);
  EXPECT_EQ(parent.ChildCount(), 0);
  // Moves along the object's own axes, so a step in x comes out as y. The distance is 1, not 2:
  // the scale plays no part.
  child.Translate({1, 0, 0});  // keeps the 90 degrees it had under its parent
  EXPECT_NEAR(child.Position().y, 1, 1e-5);
}

TEST_F(SceneTest, DeactivatingAParentHidesItsChildrenFromFinding) {
  gl::Object& parent = s.CreateObject("P");
  gl::Object& child = s.CreateObject("C", &parent);
  child.SetTag("Player");
  child.Add<Probe>();
  // Only the parent is switched off. The child's own setting is untouched, which is why switching
  // the parent on again is enough to find it.
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(s.FindWithTag("Player"), nullptr);
  EXPECT_EQ(s.FindBehaviour<Probe>(), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(s.FindWithTag("Player"), &child);
}

}  // namespace
