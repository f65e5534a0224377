// A trap on the corridor's floor: fire, stone, tentacle or wood. It wounds the
// player who runs into it, once, by a point of health, unless an item makes
// the player immune to its kind; the wood trap opens as the player comes near.
// It goes once it lies well behind the left edge of the screen.
//
// Easy to break: only the start of a contact is judged, and the damage rules
// (dodge, invulnerability, first-hit protection, immunity) are the player's,
// asked through one operation; a trap whose blow the protection took stays
// armed, and so does one the player is immune to.
#pragma once

#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;

enum class TrapType { Fire, Stone, Tentacle, Wood };

class TrapManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<TrapManager>& f);
  void OnStart() override;
  void OnFrame() override;
  void OnContactBegin(const gl::Contact& contact) override;

  // Called by the trap's animation where its sound belongs.
  void PlaySound();

  bool used() const { return used_; }
  bool activated() const { return activated_; }

  // --- tuning, set by the template ---
  gl::Ref<gl::AudioSource> sound;  // may be empty
  TrapType type = TrapType::Fire;

 private:
  gl::Ref<gl::Animator> anim_;
  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  bool used_ = false;
  bool activated_ = false;
  bool sprung_ = false;
};

}  // namespace game

namespace gl {
template <>
struct Codec<game::TrapType> {
  static MemberSetter<game::TrapType> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const game::TrapType& m, StateHasher& h) { h.Add(static_cast<int>(m)); }
  static Json Dump(const game::TrapType& m);
};
}  // namespace gl
