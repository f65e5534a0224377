// A trap on the corridor's floor. It wounds the player who runs into it, once,
// by a point of health, unless the item its template names makes the player
// immune; a trap that opens (the wood trap) does so as the player comes near.
// It goes once it lies well behind the left edge of the screen. A new kind of
// trap is a template: its name, picture, immunity item and whether it opens.
//
// Easy to break: only the start of a contact is judged, and the damage rules
// (dodge, invulnerability, first-hit protection, immunity) are the player's,
// asked through one operation; a trap whose blow the protection took stays
// armed, and so does one the player is immune to. A trap is made at run time,
// so its maker hands it the player and the camera (Meet) before its first
// frame; one made any other way stops at its start and names itself.
#pragma once

#include <string>

#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/core/fields.h"

namespace game {

class PlayerManager;

class TrapManager : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<TrapManager>& f);
  // The spawner's hand-over, before the trap's first frame.
  void Meet(PlayerManager& player, gl::Camera& cam);
  void OnStart() override;
  void OnFrame() override;
  void OnContactBegin(const gl::Contact& contact) override;

  // Called by the trap's animation where its sound belongs.
  void PlaySound();

  bool used() const { return used_; }
  bool activated() const { return activated_; }

  // --- tuning, set by the template ---
  gl::Ref<gl::AudioSource> sound;  // may be empty
  std::string type;        // the kind's name, as the death screen tells it
  int immunityItem = 0;    // the item that makes the player immune; 0: none does
  bool opensNear = false;  // opens as the player comes near (the wood trap)

 private:
  gl::Ref<gl::Animator> anim_;
  gl::Ref<PlayerManager> player_;
  gl::Ref<gl::Camera> cam_;
  bool used_ = false;
  bool activated_ = false;
  bool sprung_ = false;
};

}  // namespace game
