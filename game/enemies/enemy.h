// What the fight's pieces know of each other without knowing each other's
// classes: an enemy a player's bullet can kill, a boss a bullet can wound, and
// the scene's message that an enemy died (where, and what it may drop).
//
// Easy to break: a bullet finds these on the object it touched by kind, so a
// new enemy or boss behaviour must derive from the interface, not just have a
// method of the same name.
#pragma once

#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace game {

// An enemy of the corridor: a player's bullet calls its Death() while the
// enemy is in reach (not yet fallen too far past the screen's left edge).
class Killable {
 public:
  virtual ~Killable() = default;
  virtual void Death() = 0;
  virtual bool InReach() const = 0;
};

// A boss as a bullet sees it: whether a bullet wounds it now (in position,
// alive, not in a move that shields it), and the wound.
class BulletTarget {
 public:
  virtual ~BulletTarget() = default;
  virtual bool TakesBullets() const = 0;
  virtual void RemoveHealth() = 0;
};

// Raised on the scene's channel when a player's bullet kills an enemy (a
// small spider too, which drops nothing): the run's tally counts it.
struct EnemyKilled {};

// Raised on the scene's channel when an enemy dies: the run's economy makes its drop.
struct EnemyDied {
  gl::Vec3 where;
  std::vector<gl::TemplateRef> drops;  // the enemy's loot templates
  float dropY = 0;                     // world y at which loot appears
};

}  // namespace game
