// Writes each finished run into the run history: one row at the player's
// death, rewritten with the later figures if an advert continues the run.
//
// Easy to break: the row is written the step after the death is known, when
// the run screen has its cause; a continued run keeps its row, not a second one.
#pragma once

#include <cstdint>

#include "platform/core/fields.h"
#include "platform/store/run_history.h"

namespace game {

class BossManager;
class PlayerManager;
class UIManager;

class RunHistoryWriter : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<RunHistoryWriter>& f);
  void OnStart() override;
  void OnFrame() override;

  // The row of this run as it stands (id 0 until first kept).
  const gl::RunRecord& record() const { return record_; }

  // --- wiring, set by the run scene ---
  gl::Ref<UIManager> runScreen;
  gl::Ref<PlayerManager> player;
  gl::Ref<BossManager> bossManager;

 private:
  void Write();

  gl::RunRecord record_;
  std::int64_t steps_ = 0;
  bool written_ = false;  // for the death now showing
};

}  // namespace game
