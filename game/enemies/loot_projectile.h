// Loot: what a killed enemy or boss leaves behind. Loot is never collected by
// touch: the moment a loot object starts it pays (coins to the run's economy,
// which listens for LootPickedUp; a power-up to the player), then it only
// rises up the screen, carried along inside the left edge, fades out before
// it reaches the HUD band at the top of the screen (coins must never cross the
// hearts, the distance or the coin count), and goes once it has left the top.
//
// Easy to break: the reward is given once, on the first frame, whatever the
// loot does afterwards. Loot that rises out of sight has already paid; a drop
// plays its pick-up sound when it is made, not when it pays. Loot is made at
// run time, so its maker hands it the player and the camera (DropLoot).
#pragma once

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/fields.h"
#include "platform/core/sprite_renderer.h"

namespace game {

class PlayerManager;

enum class LootType { BigMoney, MediumMoney, SmallMoney, Medicine, Syringe, Ankh };

// Coins are money loot: their drop sounds from the player's coin sounds.
constexpr bool IsMoney(LootType t) { return t == LootType::BigMoney || t == LootType::MediumMoney || t == LootType::SmallMoney; }

// Raised on the scene's channel when loot pays: the coins it is worth (0 for
// a power-up), before any money bonus. The run's economy credits them.
struct LootPickedUp {
  LootType type;
  int coins;
};

class LootProjectile : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<LootProjectile>& f);
  // The maker's hand-over, before the loot's first frame.
  void Meet(PlayerManager& player, gl::Camera& cam);
  void OnStart() override;
  void OnFrame() override;

  bool paid() const { return paid_; }

  // --- tuning, set by the template ---
  LootType type = LootType::SmallMoney;
  int coins = 0;      // what money pays, before the money bonus
  float seconds = 0;  // how long a syringe's double speed or an ankh's invulnerability lasts
  float speed = 10;   // rising, world units a second
  // How far past the top edge its centre must be before it goes: about half
  // its picture's height, so it is out of sight.
  float removeMargin = 0.6f;
  float leftEdgeInset = 0.6f;  // fallen behind, it is carried this far inside the left edge
  // The fade, by the height of its centre on the screen (0 the bottom, 1 the
  // top): whole below fadeFrom, gone at fadeTo, so its tallest picture is out
  // of sight before its top edge reaches the HUD band.
  float fadeFrom = 0.55f, fadeTo = 0.69f;
  std::vector<gl::Ref<gl::SpriteRenderer>> fadeSprites;  // its pictures, each faded from its own alpha

 private:
  void Reward(PlayerManager& player);
  void Fade();

  gl::Ref<PlayerManager> target_;
  gl::Ref<gl::Camera> cam_;
  bool paid_ = false;
  std::vector<std::uint8_t> alphas_;  // each picture's alpha as the template made it
};

// One drop: a copy of a loot template made unrotated at `at`, handed the
// player and the camera, with the player's pick-up sound for its kind (coins
// or power-up) played at once. Bosses and enemies drop through this one door.
gl::Object& DropLoot(gl::Scene& scene, PlayerManager& player, gl::Camera& cam, const gl::ObjectTemplate& loot, gl::Vec3 at);

// The enemies' drop rule: r in [1, 101) picks the first entry whose bound
// in `upTo` it does not pass, or none (-1) past the last bound.
int EnemyDropEntry(int r, const std::vector<int>& upTo);

}  // namespace game

namespace gl {
template <>
struct Codec<game::LootType> {
  static MemberSetter<game::LootType> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::LootType& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::LootType& m);
};
}  // namespace gl
