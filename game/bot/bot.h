// The autopilot of headless runs: it plays like a person would, through the
// same taps, swipes and button presses. It draws from a random source of its
// own, so a recorded bot run replays to the same state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"

namespace game {

class BossFrame;
class PlayerManager;
class MenuManager;

class Bot {
 public:
  explicit Bot(std::uint64_t seed) : random_(seed ^ 0x5bd1e995ULL), menuRandom_(seed ^ 0x9e3779b9ULL) {}
  gl::InputFrame Next(gl::Engine& engine, std::uint64_t step);
  // "deaths=N continues=M bosses=B": what the bot saw across its runs; once a
  // boss has fallen, "beaten=H/N/S" adds how many of each kind.
  std::string SummaryFields() const;

 private:
  gl::InputFrame Tap(gl::Vec2 at);
  gl::InputFrame Swipe(gl::Vec2 from);
  gl::InputFrame RunScene(gl::Engine& engine, std::uint64_t step);
  gl::InputFrame PressButtons(gl::Engine& engine, std::uint64_t step);
  // Between runs: spend the coins, wear what was bought, pick a character, play.
  gl::InputFrame MenuScene(gl::Engine& engine, std::uint64_t step);
  gl::InputFrame ShopMove(MenuManager& menu);
  bool ShopWorthALook(const MenuManager& menu) const;
  gl::InputFrame TapObject(const gl::Object& o);
  // A person's eye on the fight: bullets about to strike, enemies on screen.
  gl::InputFrame DodgeBullets(gl::Scene& s, const PlayerManager& player, float w, float h);
  gl::InputFrame ShootEnemies(gl::Scene& s, const PlayerManager& player, float w, float h);
  // Traps ahead, dodged over when seen in time.
  gl::InputFrame DodgeTraps(gl::Scene& s, const PlayerManager& player, float w, float h);
  // What a player sees of a boss fight: a boss on screen, its attacks on their way.
  static float SecondsToReach(const gl::Object& o, float speed, const PlayerManager& player);
  static bool Charging(const BossFrame& boss, const PlayerManager& player);
  bool BossInView(gl::Scene& s) const;
  static bool BossAttackWithin(gl::Scene& s, const PlayerManager& player, float seconds);
  static bool BossThreat(gl::Scene& s, const PlayerManager& player);
  gl::InputFrame DodgeRushFromClose(gl::Scene& s, const PlayerManager& player, float w, float h);
  float RushTouchIn(gl::Scene& s, const PlayerManager& player) const;

  gl::Random random_;
  int deaths_ = 0;
  int continues_ = 0;  // deaths an advert took back
  int bosses_ = 0;     // bosses beaten, across runs
  gl::Ref<gl::Object> director_;  // the boss director of the run being watched
  int beatenSeen_ = 0;            // its count already added
  std::vector<int> beatenByKind_;   // by their place in the director's list
  std::vector<int> beatenKindSeen_;  // the watched run's counts already added
  gl::Ref<gl::Object> runner_;  // the player of the run being watched
  bool wasAlive_ = false;
  bool wasDead_ = false;
  std::uint64_t nextMove_ = 0;
  std::uint64_t nextPress_ = 0;
  int releaseFinger_ = -1;
  gl::Vec2 releaseAt_;
  std::uint64_t releaseStep_ = 0;
  std::uint64_t stepNow_ = 0;
  std::uint64_t nextLook_ = 0;  // a person's reaction: the next step the fight is looked at
  std::vector<std::uint64_t> seenTraps_;  // traps already judged, by object id
  std::vector<std::uint64_t> seenBullets_;  // enemy bullets already judged, by object id
  std::uint64_t windUpOf_ = 0;     // the Hunter whose wind-up is being watched, by object id
  std::uint64_t windUpSince_ = 0;  // the step it began
  bool windUpDodged_ = false;
  gl::Random menuRandom_;     // the menu's choices draw apart from the run's
  gl::Ref<gl::Object> menu_;  // the menu being visited
  int wantCharacter_ = -1;    // the character this visit settles on
  bool shopSeen_ = false;     // this visit has looked in the shop
};

}  // namespace game
