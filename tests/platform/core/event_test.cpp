// Typed events: data delivered in subscription order, handlers that go with
// their subscriber, and raising while handlers come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

struct EnemyDown {
  std::string who;
  int drop;
};

struct EventTest : ::testing::Test {
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  gl::Behaviour& Listener(const std::string& name) { return s.CreateObject(name).Add<gl::Behaviour>(); }
  std::vector<std::string> heard;
};

TEST_F(EventTest, DeliversItsDataToEveryHandlerInSubscriptionOrder) {
  gl::Event<const EnemyDown&> died;
  for (const char* name : {"A", "B"}) {
    gl::Behaviour& l = Listener(name);
    died.Subscribe(l, [this, name](const EnemyDown& e) { heard.push_back(std::string(name) + ":" + e.who + std::to_string(e.drop)); });
  }
  died.Raise({"ghost", 3});
  EXPECT_EQ(heard, (std::vector<std::string>{"A:ghost3", "B:ghost3"}));
}

TEST_F(EventTest, AHandlerGoesWithItsSubscriberAndTheScenesChannelWithTheScene) {
  gl::Behaviour& a = Listener("A");
  gl::Behaviour& b = Listener("B");
  s.Channel<EnemyDown>().Subscribe(a, [this](const EnemyDown&) { heard.push_back("A"); });
  s.Channel<EnemyDown>().Subscribe(b, [this](const EnemyDown&) { heard.push_back("B"); });
  s.Destroy(a.object());
  t.Steps(1);
  s.Channel<EnemyDown>().Raise({"zombie", 0});
  EXPECT_EQ(heard, std::vector<std::string>{"B"});
  EXPECT_EQ(s.Channel<EnemyDown>().HandlerCount(), 1u);
  // Another message type is another event.
  struct Other {};
  EXPECT_EQ(s.Channel<Other>().HandlerCount(), 0u);
  // A new scene starts with no listeners: the old scene's are gone with it.
  gl::Scene& next = t.engine.NewScene();
  EXPECT_EQ(next.Channel<EnemyDown>().HandlerCount(), 0u);
  next.Channel<EnemyDown>().Raise({"bat", 1});
  EXPECT_EQ(heard, std::vector<std::string>{"B"});
}

TEST_F(EventTest, HandlersMaySubscribeAndUnsubscribeWhileItIsRaised) {
  gl::Event<int> shot;
  gl::Behaviour& owner = Listener("A");
  gl::Event<int>::Token second = 0, third = 0;
  shot.Subscribe(owner, [&](int n) {
    heard.push_back("first " + std::to_string(n));
    shot.Unsubscribe(third);                                                           // later in this raise: not called
    shot.Subscribe(owner, [&](int m) { heard.push_back("late " + std::to_string(m)); });  // from the next raise on
  });
  second = shot.Subscribe(owner, [&](int n) {
    heard.push_back("second " + std::to_string(n));
    shot.Unsubscribe(second);  // itself, mid-call
  });
  third = shot.Subscribe(owner, [&](int n) { heard.push_back("third " + std::to_string(n)); });
  shot.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));
  heard.clear();
  shot.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late 2"}));
  // A handler that destroys its own subscriber's object is still safe.
  gl::Event<> boom;
  gl::Behaviour& doomed = Listener("D");
  boom.Subscribe(doomed, [&] { s.Destroy(doomed.object()); });
  boom.Raise();
  t.Steps(1);
  boom.Raise();
  EXPECT_EQ(boom.HandlerCount(), 0u);
}

}  // namespace
