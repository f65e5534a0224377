// Loot: what a killed enemy or boss leaves behind. Loot is never collected by
// touch: the moment a loot object starts it pays the player (coins through
// the run screen, with the money bonus; or a power-up), then it only rises up
// the screen, carried along inside the left edge, and goes once it has left
// the top of the screen.
//
// Easy to break: the reward is given once, on the first frame, whatever the
// loot does afterwards. Loot that rises out of sight has already paid; a drop
// plays its pick-up sound when it is made, not when it pays.
#pragma once

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;

enum class LootType { BigMoney, MediumMoney, SmallMoney, Medicine, Syringe, Ankh };

// Coins are money loot: their drop sounds from the player's coin sounds.
constexpr bool IsMoney(LootType t) { return t == LootType::BigMoney || t == LootType::MediumMoney || t == LootType::SmallMoney; }

class LootProjectile : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<LootProjectile>& f);
  void OnStart() override;
  void OnFrame() override;

  bool paid() const { return paid_; }

  // --- tuning, set by the template ---
  LootType type = LootType::SmallMoney;
  float speed = 10;  // rising, world units a second
  // How far past the top edge its centre must be before it goes: about half
  // its picture's height, so it is out of sight.
  float removeMargin = 0.6f;

 private:
  void Reward(PlayerManager& player);

  gl::Ref<PlayerManager> target_;
  gl::Ref<gl::Camera> cam_;
  bool paid_ = false;
};

// One drop: a copy of a loot template made unrotated at `at`, with the
// player's pick-up sound for its kind (coins or power-up) played at once.
// Bosses and enemies drop through this one door. Returns the loot made.
gl::Object* DropLoot(gl::Scene& scene, PlayerManager& player, const gl::TemplateRef& loot, gl::Vec3 at);

// The enemies' drop rule: r in [1, 101) picks an entry of the six loot
// templates (1-49 money entries 0-2, 50-79 power-ups 3-5) or none (80-100).
// Returns the entry, or -1 for none.
int EnemyDropEntry(int r);
// The drop of a killed enemy: draws r, makes the chosen loot at
// (x + 0.5, dropY, z). A list without the chosen entry drops nothing.
gl::Object* EnemyDrop(gl::Scene& scene, PlayerManager& player, gl::Vec3 where,
                      const std::vector<gl::TemplateRef>& drops, float dropY);

}  // namespace game

namespace gl {
template <>
struct Codec<game::LootType> {
  static MemberSetter<game::LootType> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::LootType& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::LootType& m);
};
}  // namespace gl
