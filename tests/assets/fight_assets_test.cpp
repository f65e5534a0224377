// The fight's shipped data: enemy, bullet and splash animations, the
// characters' shooting states and the fight's sounds, read through the loader
// from the real asset folder and played on a tiny scene. What these must
// catch: a strike whose blow never calls the damage, a shot pose that outlasts
// the shortest cooldown or swallows a dodge, a dead body that gets up again,
// a picture name with no SVG behind it, and a sound far off the effects level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/anim/animation.h"
#include "platform/audio/synth.h"
#include "platform/core/sprite_renderer.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Stands in for the behaviours the animation events call; counts each call.
class Calls : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Calls>& f) {
    f.Operation("DealDamageToPlayer", &Calls::Damage);
    f.Operation("Attack", &Calls::Shot);
    f.Operation("PlayShootSound", &Calls::Sound);
    f.Operation("StartDodgingAnim", &Calls::DodgeOn);
    f.Operation("StopDodgingAnim", &Calls::DodgeOff);
  }
  void Damage() { ++damage; }
  void Shot() { ++shots; }
  void Sound() { ++sounds; }
  void DodgeOn() { ++dodges; }
  void DodgeOff() {}
  int damage = 0, shots = 0, sounds = 0, dodges = 0;
};

const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Calls>("Calls");
    return reg;
  }();
  return r;
}

std::string ReadArt(const std::string& picture) {
  std::ifstream in(std::filesystem::path(GRAVELOCK_ASSETS) / "art" / (picture + ".svg"), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr float kStep = 1.0f / 60;
int StepsFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

// One animated object: the animation on the root, its pictures on the child "Art".
struct Played {
  TestEngine t{7, &Registry()};
  gl::Animator* anim = nullptr;
  Calls* calls = nullptr;
  gl::SpriteRenderer* art = nullptr;

  explicit Played(const std::string& controller) {
    t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "Thing", "behaviours": [
        {"type": "Calls"}, {"type": "Animator", "controller": ")" + controller + R"(", "target": "Thing/Art"}],
        "children": [{"name": "Art", "behaviours": [{"type": "SpriteRenderer", "picture": "hud/coin"}]}]}]})");
    std::string error = t.engine.LoadScene(0);
    EXPECT_EQ(error, "");
    if (!error.empty()) return;
    gl::Object* o = t.scene().FindByName("Thing");
    anim = o->Get<gl::Animator>();
    calls = o->Get<Calls>();
    art = o->Find("Art")->Get<gl::SpriteRenderer>();
    t.Steps(1);
  }
  bool ok() const { return anim != nullptr; }
  std::string state() const { return anim->CurrentStateName(); }
  // Steps until the state is no longer `s`, at most `limit` seconds; the seconds it took.
  float Leave(const std::string& s, float limit) {
    int n = 0;
    while (state() == s && n < StepsFor(limit) + 1) {
      t.Steps(1);
      ++n;
    }
    return n * kStep;
  }
};

struct Enemy {
  const char* name;
  bool melee;
};
const Enemy kEnemies[] = {{"butler", true},  {"candle", false}, {"brute", true},  {"jar", false},
                          {"zombie", true},  {"skeleton", false}, {"goblin", true}, {"bat", false}};

const char* const kOtherDocs[] = {"bullet_bone",        "bullet_hit_spark",   "bullet_hit_zap",     "bullet_hit_star",
                                  "bullet_hit_puff",    "enemy_splash_blood", "enemy_splash_ecto",  "enemy_splash_goo",
                                  "enemy_splash_dust"};

const char* const kCharacters[] = {"detective", "professor", "witch"};

// Every picture the document's keys name is a hand-drawn SVG in the asset folder.
void ExpectPicturesExist(const std::string& doc) {
  TestEngine t{7, &Registry()};
  auto c = t.engine.assets().Controller(doc);
  ASSERT_TRUE(c);
  for (const auto& s : c->states)
    for (const auto& k : s.clip.keys) {
      if (!k.picture) continue;
      SCOPED_TRACE(doc + ": state " + s.name + ": " + *k.picture);
      EXPECT_TRUE(t.engine.assets().HasPicture(*k.picture));
      std::string svg = ReadArt(*k.picture);
      EXPECT_NE(svg.find("<svg"), std::string::npos);
      EXPECT_EQ(svg.find("<image"), std::string::npos) << "no embedded rasters";
    }
}

TEST(FightAssets, EveryDocumentLoadsAndNamesOnlyPicturesThatExist) {
  std::vector<std::string> docs;
  for (const auto& e : kEnemies) docs.push_back(std::string("enemy_") + e.name);
  for (const char* d : kOtherDocs) docs.emplace_back(d);
  for (const char* c : kCharacters) docs.emplace_back(c);
  for (const auto& d : docs) {
    SCOPED_TRACE(d);
    ExpectPicturesExist(d);
  }
}

TEST(FightAssets, EnemiesAnswerTheirFourTriggersAndNoOthers) {
  const std::set<std::string> triggers{"Run", "Idle", "Attack", "Death"};
  for (const auto& e : kEnemies) {
    SCOPED_TRACE(e.name);
    TestEngine t{7, &Registry()};
    auto c = t.engine.assets().Controller(std::string("enemy_") + e.name);
    EXPECT_EQ(c->entry, "Run");
    for (const char* s : {"Run", "Idle", "Attack", "Death"}) EXPECT_NE(c->Find(s), nullptr) << s;
    for (const auto& tr : c->transitions) EXPECT_TRUE(triggers.count(tr.trigger)) << tr.trigger;
  }
}

TEST(FightAssets, AMeleeStrikeDealsOneBlowAtItsPeakAndGoesBackToHolding) {
  for (const auto& e : kEnemies) {
    if (!e.melee) continue;
    SCOPED_TRACE(e.name);
    Played p(std::string("enemy_") + e.name);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.state(), "Run");
    p.anim->SetTrigger("Idle");  // in reach: it holds the player
    EXPECT_EQ(p.state(), "Idle");
    p.anim->SetTrigger("Attack");
    ASSERT_EQ(p.state(), "Attack");
    p.t.Steps(StepsFor(0.1f));
    EXPECT_EQ(p.calls->damage, 0) << "the blow lands after a wind-up, not at once";
    p.Leave("Attack", 2.0f);
    EXPECT_EQ(p.calls->damage, 1);
    EXPECT_EQ(p.state(), "Idle");
    p.t.Steps(StepsFor(1.0f));
    EXPECT_EQ(p.calls->damage, 1) << "holding deals no damage of its own";
  }
}

TEST(FightAssets, ARangedStandingAttackReleasesOneShotAndStandsAgain) {
  for (const auto& e : kEnemies) {
    if (e.melee) continue;
    SCOPED_TRACE(e.name);
    Played p(std::string("enemy_") + e.name);
    ASSERT_TRUE(p.ok());
    p.anim->SetTrigger("Idle");
    p.anim->SetTrigger("Attack");
    ASSERT_EQ(p.state(), "Attack");
    p.Leave("Attack", 5.0f);
    EXPECT_EQ(p.calls->shots, 1);
    EXPECT_EQ(p.state(), "Idle");
    EXPECT_EQ(p.calls->damage, 0);
  }
}

TEST(FightAssets, TheDeadFallAndFadeAndNeverGetUp) {
  for (const auto& e : kEnemies) {
    SCOPED_TRACE(e.name);
    Played p(std::string("enemy_") + e.name);
    ASSERT_TRUE(p.ok());
    const gl::AnimState* death = p.anim->controllerDoc()->Find("Death");
    ASSERT_NE(death, nullptr);
    EXPECT_FALSE(death->clip.loop);
    // A ranged enemy is removed 0.85 s after its death: its fall must be over by then.
    if (!e.melee) {
      EXPECT_LE(death->clip.length, 0.85f);
    }
    p.anim->SetTrigger("Attack");
    p.t.Steps(2);
    p.anim->SetTrigger("Death");
    EXPECT_EQ(p.state(), "Death");
    p.t.Steps(StepsFor(death->clip.length + 0.5f));
    for (const char* again : {"Run", "Idle", "Attack"}) p.anim->SetTrigger(again);
    p.t.Steps(StepsFor(1.0f));
    EXPECT_EQ(p.state(), "Death");
    EXPECT_EQ(p.calls->damage + p.calls->shots, 0) << "a strike cut short by death deals nothing";
    // It lies faded, yet never as an empty picture (that would draw as a placeholder).
    EXPECT_NE(p.art->picture.name.find("_fade"), std::string::npos) << p.art->picture.name;
    EXPECT_NE(ReadArt(p.art->picture.name).find("opacity"), std::string::npos);
  }
}

TEST(FightAssets, HitsAndSplashesPlayOnceAndHoldTheirLastFrame) {
  for (const char* d : kOtherDocs) {
    if (std::string(d) == "bullet_bone") continue;
    SCOPED_TRACE(d);
    Played p(d);
    ASSERT_TRUE(p.ok());
    std::string first = p.art->picture.name;
    p.t.Steps(StepsFor(2.0f));
    EXPECT_NE(p.art->picture.name, first);
    EXPECT_EQ(p.art->picture.name.back(), '3');
  }
  Played bone("bullet_bone");
  ASSERT_TRUE(bone.ok());
  bone.t.Steps(StepsFor(0.1f));
  gl::Object* art = bone.t.scene().FindByName("Thing")->Find("Art");
  EXPECT_NE(art->localRotation(), 0.0f) << "the bone tumbles";
}

// Seconds from a standing tap to its bullet, per character.
constexpr float kStandingDelay[] = {0.1f, 0.16f, 0.05f};
// The shortest cooldown after a shot: a shooting item of 0.8 while standing (0.8 x 0.4).
constexpr float kShortestCooldown = 0.32f;

TEST(FightAssets, ARunningLeftShotIsHeardAndIsOverBeforeTheNextShot) {
  for (const char* c : kCharacters) {
    SCOPED_TRACE(c);
    Played p(c);
    ASSERT_TRUE(p.ok());
    p.anim->SetTrigger("Run");
    p.anim->SetTrigger("Idle_Shoot");  // standing shots do not pose a running player
    p.anim->SetTrigger("Idle_Shoot_Left");
    EXPECT_EQ(p.state(), "Run");
    p.anim->SetTrigger("Left");
    ASSERT_NE(p.state(), "Run");
    std::string shooting = p.state();
    float took = p.Leave(shooting, 2.0f);
    EXPECT_EQ(p.state(), "Run");
    EXPECT_LT(took, kShortestCooldown);
    EXPECT_EQ(p.calls->sounds, 1);
  }
}

TEST(FightAssets, ADodgeDuringARunningShotIsNotLost) {
  for (const char* c : kCharacters) {
    SCOPED_TRACE(c);
    Played p(c);
    ASSERT_TRUE(p.ok());
    p.anim->SetTrigger("Run");
    p.anim->SetTrigger("Left");
    p.t.Steps(StepsFor(0.15f));
    p.anim->SetTrigger("Dodge");
    EXPECT_EQ(p.state(), "Dodge");
    p.t.Steps(StepsFor(0.2f));
    EXPECT_EQ(p.calls->dodges, 1);
  }
}

TEST(FightAssets, StandingShotsEitherWayAreHeardWithTheirBulletAndEndStanding) {
  for (int i = 0; i < 3; ++i) {
    for (const char* trigger : {"Idle_Shoot", "Idle_Shoot_Left"}) {
      SCOPED_TRACE(std::string(kCharacters[i]) + " " + trigger);
      Played p(kCharacters[i]);
      ASSERT_TRUE(p.ok());
      p.anim->SetTrigger("Run");
      p.anim->SetTrigger("Idle");  // held still (by an enemy or a web)
      p.anim->SetTrigger("Left");  // the running trigger does not pose a standing player
      EXPECT_EQ(p.state(), "Idle");
      p.anim->SetTrigger(trigger);
      const std::string shooting = p.state();
      ASSERT_NE(shooting, "Idle");
      const int before = StepsFor(kStandingDelay[i]) - 1;
      p.t.Steps(before);
      EXPECT_EQ(p.calls->sounds, 0) << "heard with the bullet, not at the tap";
      p.t.Steps(2);
      EXPECT_EQ(p.calls->sounds, 1);
      const float took = (before + 2) * kStep + p.Leave(shooting, 2.0f);
      EXPECT_EQ(p.state(), "Idle");
      EXPECT_LT(took, kShortestCooldown);
      // The held player lets go: the run resumes from any shooting pose.
      p.anim->SetTrigger(trigger);
      p.anim->SetTrigger("Run");
      EXPECT_EQ(p.state(), "Run");
      p.anim->SetTrigger("Death");
      EXPECT_EQ(p.state(), "Death");
    }
  }
}

TEST(FightAssets, TheFightSoundsAreShortAndPeakAtTheEffectsLevel) {
  const char* const names[] = {"enemy_shot_candle", "enemy_shot_jar", "enemy_shot_bone", "enemy_shot_bat",
                               "bullet_hit",        "bullet_ricochet", "melee_strike",   "melee_grab",
                               "death_butler",      "death_candle",   "death_brute",     "death_jar",
                               "death_zombie",      "death_skeleton", "death_goblin",    "death_bat"};
  std::ifstream in(std::filesystem::path(GRAVELOCK_ASSETS) / "audio" / "sounds.json");
  gl::Json list = gl::Json::parse(in);
  std::set<std::string> seen;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(list.contains(n));
    gl::PcmSound s = gl::Synthesise(n, list[n], 22050);
    EXPECT_NEAR(s.PeakDb(), -6.0, 0.5);
    EXPECT_GT(s.Seconds(), 0.05);
    EXPECT_LT(s.Seconds(), 1.0);
    // Each kind has its own voice, not a copy of another's.
    EXPECT_TRUE(seen.insert(list[n].dump()).second);
  }
}

}  // namespace
