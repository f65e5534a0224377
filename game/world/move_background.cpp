/*
 * Each frame reads the layer's local x back from the object, adds the step and writes it again, so
 * the object's position carries the state.
 */
#include "game/world/move_background.h"

#include "game/player/player_manager.h"
#include "platform/core/scene.h"

namespace game {

void MoveBackground::Describe(gl::Fields<MoveBackground>& f) {
  f.Ref("player", &MoveBackground::player).Required();
  f.Value("speed", &MoveBackground::speed);
  f.State("x", &MoveBackground::x);
  f.Value("start", &MoveBackground::start);
  f.Value("end", &MoveBackground::end);
  f.Value("prop", &MoveBackground::prop);
}

void MoveBackground::OnFrame() {
  // 1. Move by the running speed.
  gl::Vec3 local = object().localPosition();
  x = local.x + speed * scene().FrameTime() * player->currentSpeed();
  object().SetLocalPosition({x, local.y, local.z});
  // 2. Wrap, unless this layer only moves.
  if (prop) return;
  // With bounds -20 and 20, an x of -20.3 puts the layer at exactly 20.
  if (x <= start) object().SetLocalPosition({end, local.y, local.z});
  else if (x >= end) object().SetLocalPosition({start, local.y, local.z});
}

}  // namespace game
