// Every attack of every boss and enemy can be avoided by a player who reacts:
// on the shipped run scene, each attack is brought to its closest approach
// (the Hunter facing either way, the rain and the small spiders from either
// side), and a player who does nothing is hurt by it. Between the moment it
// can be seen (its wind-up, or the thing itself coming on screen) and its
// first possible hit there are at least 0.35 s, and the player's answer (a
// swipe, or a shot where a dodge is no help) given in that time avoids it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/bosses/boss_manager.h"
#include "game/bosses/bullet_boss.h"
#include "game/bosses/hunter_manager.h"
#include "game/bosses/nya_manager.h"
#include "game/bosses/spider_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/distance_enemy.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/small_spider_melee.h"
#include "platform/anim/animation.h"
#include "platform/camera/camera.h"
#include "platform/contacts/trigger_shape.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

constexpr int kReaction = 21;  // 0.35 s at 60 steps a second

struct Duel : GameFixture {
  explicit Duel(std::uint64_t seed) : GameFixture(seed) {
    StartRun();
    find("EnemySpawner").SetActive(false);  // only the attack under test
    find("BigMonster").SetActive(false);    // a held player may stand as long as it needs
  }
  // A fight with one kind of boss, in position; its own loop kept quiet by
  // `quiet` so that only the attack the test starts comes.
  template <class Kind>
  Kind& Fight(const std::string& name, const std::function<void(Kind&)>& quiet) {
    OnlyBoss(name);
    PlayerAt(250);
    Steps(1);
    auto& boss = *director().currentBoss()->Get<Kind>();
    quiet(boss);
    Safely([&] { return boss.inPos(); });
    Safely([] { return false; }, 60);  // settled
    return boss;
  }
  // Steps, untouchable, until `done` or at most `limit` steps; then the player is open to harm again.
  void Safely(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) {
      player().GrantInvulnerability(1);
      Steps(1);
    }
    player().GrantInvulnerability(0);
  }
  gl::Object* Make(const std::string& name, gl::Vec3 at) { return &GameFixture::Make(name, at); }
  // Whether any part of an object's contact shape is on screen.
  bool OnScreen(const gl::Object& o) {
    const auto* cam = gl::Camera::Main(s());
    const auto* shape = o.Get<gl::TriggerShape>();
    const float half = shape ? shape->size.x / 2 : 0;
    const gl::Vec3 at = o.Position();
    return cam->WorldToViewport({at.x + half, at.y, at.z}).x >= 0 && cam->WorldToViewport({at.x - half, at.y, at.z}).x <= 1;
  }
  bool AnyOnScreen(const std::vector<gl::Object*>& objects) {
    return std::any_of(objects.begin(), objects.end(), [&](gl::Object* o) { return !o->destroyPending() && OnScreen(*o); });
  }
  template <class T>
  std::vector<gl::Object*> All() {
    std::vector<gl::Object*> out;
    for (T* b : s().FindBehaviours<T>()) out.push_back(&b->object());
    return out;
  }
  bool Posing(const gl::Object& boss, const char* state) { return boss.Get<gl::Animator>()->CurrentStateName() == state; }
};

enum class Answer { Dodge, ShootLeft, ShootRight };

struct Attack {
  const char* name;
  // Brings the attack to its closest approach and starts it.
  std::function<void(Duel&)> start;
  // It can be seen now: its wind-up, or it is on screen.
  std::function<bool(Duel&)> seen;
  Answer answer;
};

gl::InputFrame Touch(gl::Vec2 at, gl::TouchPhase phase) {
  gl::InputFrame f;
  f.touches.push_back({0, at, phase});
  return f;
}

struct Outcome {
  int seen = -1;  // steps after the start
  int hit = -1;
};

// Plays the attack; the player answers `answerAt` steps after its start (-1: never).
Outcome Play(const Attack& a, int answerAt) {
  Duel d(7);
  a.start(d);
  const int health = d.player().health();
  const float w = static_cast<float>(d.s().input().screenWidth), h = static_cast<float>(d.s().input().screenHeight);
  const gl::Vec2 at = a.answer == Answer::Dodge ? gl::Vec2{0.5f * w, 0.7f * h}
                      : a.answer == Answer::ShootLeft ? gl::Vec2{0.2f * w, 0.4f * h}
                                                      : gl::Vec2{0.8f * w, 0.4f * h};
  const gl::Vec2 lift = a.answer == Answer::Dodge ? gl::Vec2{at.x, at.y - 120} : at;
  Outcome o;
  for (int step = 0; step < 60 * 20; ++step) {
    gl::InputFrame in;
    if (answerAt >= 0 && step == answerAt) in = Touch(at, gl::TouchPhase::Began);
    if (answerAt >= 0 && step == answerAt + 1) in = Touch(lift, gl::TouchPhase::Ended);
    d.t.engine.Step(in);
    if (o.seen < 0 && a.seen(d)) o.seen = step;
    if (d.player().health() < health || d.player().numsStoppingWEB() > 0) {
      o.hit = step;
      break;
    }
    if (answerAt >= 0 && step > answerAt + 120) break;  // well past its moment
  }
  return o;
}

// The Hunter's fight, its loop quiet: it shoots only when told.
game::HunterManager& QuietHunter(Duel& d) {
  return d.Fight<game::HunterManager>("Hunter", [](game::HunterManager& h) { h.shotWait = {30, 30}; });
}
// The Hunter back from its first rush, facing right behind the player; `rushAgain` lets its next rush come.
game::HunterManager& HunterBehind(Duel& d, bool rushAgain) {
  auto& hunter = d.Fight<game::HunterManager>("Hunter", [](game::HunterManager& h) { h.shotsPerLoop = {0, 0}; });
  d.Safely([&] { return hunter.backToScreen(); });
  if (!rushAgain) hunter.beforeSpecial = 30;
  d.Safely([&] { return !hunter.fullSpecial(); });
  EXPECT_EQ(hunter.currentDir(), 1);
  if (!rushAgain) d.Safely([] { return false; }, 60);
  return hunter;
}
bool HunterWindsUp(game::HunterManager& h) {
  return h.isSpecial() || h.object().Get<gl::Animator>()->GetFloat("FlySpeed") > h.flySpeed;
}
game::SpiderManager& QuietSpider(Duel& d) {
  return d.Fight<game::SpiderManager>("Spider", [](game::SpiderManager& s) { s.attackWait = {30, 30}; });
}
gl::Object* Boss(Duel& d) { return d.director().currentBoss(); }

const Attack kAttacks[] = {
    {"the Hunter's fireball, facing left",
     [](Duel& d) { QuietHunter(d).Aim(); },
     [](Duel& d) { return d.Posing(*Boss(d), "Attack") || d.AnyOnScreen(d.All<game::BulletBoss>()); }, Answer::Dodge},
    {"the Hunter's fireball, facing right from behind",
     [](Duel& d) { HunterBehind(d, false).Aim(); },
     [](Duel& d) { return d.Posing(*Boss(d), "Attack") || d.AnyOnScreen(d.All<game::BulletBoss>()); }, Answer::Dodge},
    {"the Hunter's rush to the left",
     [](Duel& d) { d.Fight<game::HunterManager>("Hunter", [](game::HunterManager& h) { h.shotsPerLoop = {0, 0}; }); },
     [](Duel& d) { return HunterWindsUp(*Boss(d)->Get<game::HunterManager>()); }, Answer::Dodge},
    {"the Hunter's rush to the right",
     [](Duel& d) { HunterBehind(d, true); },
     [](Duel& d) { return HunterWindsUp(*Boss(d)->Get<game::HunterManager>()); }, Answer::Dodge},
    {"the Nya's fire",
     [](Duel& d) { d.Fight<game::NyaManager>("Nya", [](game::NyaManager& n) { n.throwWait = {30, 30}; }).Shoot(); },
     [](Duel& d) { return d.Posing(*Boss(d), "Attack") || d.AnyOnScreen(d.All<game::BulletBoss>()); }, Answer::Dodge},
    {"the Spider's web",
     [](Duel& d) { QuietSpider(d).ShootWeb(); },
     [](Duel& d) { return d.Posing(*Boss(d), "Attack") || d.AnyOnScreen(d.All<game::BulletBoss>()); }, Answer::Dodge},
    {"a web of the Spider's rain",
     [](Duel& d) { QuietSpider(d).WebRand(); },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::BulletBoss>()); }, Answer::Dodge},
    {"the Spider's own small spider",
     [](Duel& d) { QuietSpider(d).ShootSmallSpider(); },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::SmallSpiderMelee>()); }, Answer::ShootRight},
    {"a small spider of the rain from ahead",
     [](Duel& d) {
       auto& spider = QuietSpider(d);
       const float px = d.player().object().Position().x;
       d.Make("bosses/small_spider_left", {px + spider.rainDistance, spider.miniSpiderSpawnPos.y, spider.miniSpiderSpawnPos.z});
     },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::SmallSpiderMelee>()); }, Answer::ShootRight},
    {"a small spider of the rain from behind",
     [](Duel& d) {
       auto& spider = QuietSpider(d);
       const float px = d.player().object().Position().x;
       d.Make("bosses/small_spider_right", {px - spider.rainDistance, spider.miniSpiderSpawnPos.y, spider.miniSpiderSpawnPos.z});
     },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::SmallSpiderMelee>()); }, Answer::ShootLeft},
    {"a melee enemy from ahead",
     [](Duel& d) {
       d.Safely([] { return false; }, 60);
       const float px = d.player().object().Position().x;
       d.Make("enemies/melee_mansion", {px + 15, -1.95f, 0})->Get<game::MeleeEnemy>()->SetDirection(-1);
     },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::MeleeEnemy>()); }, Answer::ShootRight},
    {"a melee enemy from behind",
     [](Duel& d) {
       d.Safely([] { return false; }, 60);
       const float px = d.player().object().Position().x;
       d.Make("enemies/melee_mansion", {px - 15, -1.95f, 0})->Get<game::MeleeEnemy>()->SetDirection(1);
     },
     [](Duel& d) { return d.AnyOnScreen(d.All<game::MeleeEnemy>()); }, Answer::ShootLeft},
    {"a ranged enemy's bullet",
     [](Duel& d) {
       d.Safely([] { return false; }, 60);
       d.Make("enemies/ranged_mansion", {d.player().object().Position().x - 15, -2.0f, 0});
     },
     [](Duel& d) {
       std::vector<gl::Object*> shots;
       for (auto* b : d.s().FindBehaviours<game::Bullet>())
         if (b->byEnemy() != 0) shots.push_back(&b->object());
       for (auto* e : d.s().FindBehaviours<game::DistanceEnemy>())
         if (d.Posing(e->object(), "Attack") && d.OnScreen(e->object())) return true;
       return d.AnyOnScreen(shots);
     },
     Answer::Dodge},
};

TEST(EveryAttack, IsSeenAtLeastAThirdOfASecondBeforeItCanHitAndAReactionAvoidsIt) {
  for (const Attack& a : kAttacks) {
    SCOPED_TRACE(a.name);
    const Outcome idle = Play(a, -1);
    ASSERT_GE(idle.hit, 0) << "a player who does nothing is hurt by it";
    ASSERT_GE(idle.seen, 0);
    EXPECT_GE(idle.hit - idle.seen, kReaction) << "seen at step " << idle.seen << ", hit at " << idle.hit;
    // A player who answers 0.35 s before the hit, and one who answers late, at 0.2 s.
    for (int before : {kReaction, 12}) {
      const Outcome answered = Play(a, idle.hit - before);
      EXPECT_LT(answered.hit, 0) << "answered " << before << " steps before the hit at " << idle.hit << ", hurt at " << answered.hit;
    }
  }
}

}  // namespace
