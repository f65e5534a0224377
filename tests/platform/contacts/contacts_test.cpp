// Contacts between trigger shapes: when a pair is reported, to whom, which
// pairs meet by layer and mask, and which shape of each side touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/contacts/trigger_shape.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

std::vector<std::string> journal;

// Moves by its hook and writes down every contact it hears of.
class Probe : public gl::Behaviour {
 public:
  void OnFrame() override {
    if (onFrame) onFrame(*this);
  }
  void OnContactBegin(const gl::Contact& c) override { journal.push_back(object().name() + " contact " + c.other.name()); }
  std::function<void(Probe&)> onFrame;
};

std::vector<std::string> Contacts() { return journal; }

struct ContactsTest : ::testing::Test {
  void SetUp() override { journal.clear(); }
  TestEngine t;
  gl::Scene& s = t.engine.NewScene();
  Probe& Add(const std::string& name) { return s.CreateObject(name).Add<Probe>(); }
};

TEST_F(ContactsTest, ContactsAreReportedOnceToBothSidesAndAgainAfterReactivation) {
  Probe& a = Add("A");
  Probe& b = Add("B");
  a.object().Add<gl::TriggerShape>().size = {1, 1};
  b.object().Add<gl::TriggerShape>().radius = 0.5f;
  b.object().SetPosition({3, 0, 0});
  a.onFrame = [](Probe& self) { self.object().Translate({0.25f, 0, 0}); };
  // The box's right edge meets the circle at x = 2.5: after eight moves of 0.25.
  t.Steps(7);
  EXPECT_TRUE(Contacts().empty());
  t.Steps(1);
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"A contact B", "B contact A"}));
  a.onFrame = nullptr;
  journal.clear();
  t.Steps(10);
  EXPECT_TRUE(Contacts().empty());  // a lasting overlap is not reported again
  b.object().SetActive(false);
  b.object().SetActive(true);
  t.Steps(1);
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"A contact B", "B contact A"}));
}

// Which shapes meet, by their layers and masks: each one's layer must be in the other's mask.
TEST_F(ContactsTest, ContactLayersDecideWhichPairsMeet) {
  t.engine.assets().AddDocument("contact_layers.json", R"({"layers": ["Default", "Player", "Level", "PlayerBullet", "Enemy"]})");
  struct Case {
    const char* a;
    const char* maskA;
    const char* b;
    const char* maskB;
    bool meet;
  } cases[] = {
      {"Default", "", "Default", "", true},                           // no masks: everything meets
      {"PlayerBullet", "[\"Enemy\"]", "Enemy", "", true},
      {"PlayerBullet", "[\"Enemy\"]", "Level", "", false},          // a bullet never tests the floor
      {"PlayerBullet", "[\"Enemy\"]", "PlayerBullet", "[\"Enemy\"]", false},  // nor another bullet
      {"PlayerBullet", "[\"Enemy\"]", "Enemy", "[\"Player\"]", false},  // both sides must agree
      {"Player", "[]", "Enemy", "", false},                           // an empty mask meets nothing
  };
  for (auto c : cases) {
    auto shape = [](const char* layer, const char* mask) {
      std::string j = std::string(R"({"type": "TriggerShape", "layer": ")") + layer + "\"";
      if (*mask) j += std::string(", \"mask\": ") + mask;
      return j + "}";
    };
    t.engine.assets().AddDocument("scenes/a.json", std::string(R"({"objects": [{"name": "A", "behaviours": [)") +
                                                      shape(c.a, c.maskA) + R"(]}, {"name": "B", "behaviours": [)" +
                                                      shape(c.b, c.maskB) + "]}]}");
    ASSERT_EQ(t.engine.LoadScene(0), "");
    t.Steps(1);
    EXPECT_EQ(gl::Contacts(t.scene()).PairCount(), c.meet ? 1u : 0u) << c.a << c.maskA << " and " << c.b << c.maskB;
  }
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "A", "behaviours": [{"type": "TriggerShape", "layer": "Ghost"}]}]})");
  EXPECT_NE(t.engine.LoadScene(0).find("no contact layer \"Ghost\""), std::string::npos);
}

TEST_F(ContactsTest, AContactSaysWhichShapeOfEachSideTouched) {
  struct Hitbox : gl::Behaviour {
    void OnContactBegin(const gl::Contact& c) override {
      heard.push_back(c.self.offset.x < 0 ? "back" : "front");
      EXPECT_EQ(&c.otherShape.object(), &c.other);
    }
    std::vector<std::string> heard;
  };
  gl::Object& enemy = s.CreateObject("Enemy");
  auto& hits = enemy.Add<Hitbox>();
  enemy.Add<gl::TriggerShape>().offset = {-2, 0};
  enemy.Add<gl::TriggerShape>().offset = {2, 0};
  gl::Object& bullet = s.CreateObject("Bullet");
  bullet.Add<gl::TriggerShape>().size = {0.2f, 0.2f};
  bullet.SetPosition({2, 0, 0});
  t.Steps(1);
  EXPECT_EQ(hits.heard, std::vector<std::string>{"front"});
}

// A wave of shapes made between two steps, in no order along x, among shapes
// already sorted from earlier steps: every overlapping pair is reported, once
// to each side, as if they had come one by one. Boxes 1.5 wide on whole units
// meet their neighbours one unit away and no one further.
TEST_F(ContactsTest, AWaveOfShapesMadeAtOnceMeetsEveryNeighbour) {
  auto make = [&](int x) {
    Probe& p = Add("S" + std::to_string(x));
    p.object().Add<gl::TriggerShape>().size = {1.5f, 1};
    p.object().SetPosition({static_cast<float>(x), 0, 0});
  };
  constexpr int kLast = 40;
  for (int x = 0; x <= kLast; x += 3) make(x);  // already there, apart
  t.Steps(2);
  ASSERT_TRUE(Contacts().empty());
  for (int i = 0; i <= kLast; ++i)  // the rest, scrambled
    if (const int x = (i * 17) % (kLast + 1); x % 3 != 0) make(x);
  t.Steps(1);
  std::vector<std::string> heard = Contacts(), expected;
  for (int x = 0; x < kLast; ++x) {
    const std::string a = "S" + std::to_string(x), b = "S" + std::to_string(x + 1);
    expected.push_back(a + " contact " + b);
    expected.push_back(b + " contact " + a);
  }
  std::sort(heard.begin(), heard.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(heard, expected);
}

}  // namespace
