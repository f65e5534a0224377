#include "game/ui/run_history_writer.h"

#include "game/bosses/boss_manager.h"
#include "game/player/player_manager.h"
#include "game/state/progress.h"
#include "game/ui/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace game {

void RunHistoryWriter::Describe(gl::Fields<RunHistoryWriter>& f) {
  f.Ref("runScreen", &RunHistoryWriter::runScreen).Required();
  f.Ref("player", &RunHistoryWriter::player).Required();
  f.Ref("bossManager", &RunHistoryWriter::bossManager).Required();
}

void RunHistoryWriter::OnStart() {
  // What the run was played with, as the player read it at its start.
  const Progress progress(scene().store());
  record_.map = progress.Map();
  record_.character = progress.SelectedCharacter();
  for (int slot = kFirstActiveSlot; slot <= kLastActiveSlot; ++slot) record_.items.push_back(progress.ItemInSlot(slot));
  record_.seed = scene().services().history->sessionSeed;
}

void RunHistoryWriter::OnFrame() {
  const bool dead = player->health() < 1;
  if (!dead) {
    // Continued after an advert: its row says so at once, in case the run is never finished.
    if (written_ && runScreen->runContinued() && !record_.continued) {
      record_.continued = true;
      scene().services().history->Keep(record_);
    }
    written_ = false;
    ++steps_;
    return;
  }
  if (!written_) Write();
  written_ = true;
}

void RunHistoryWriter::Write() {
  const UIManager& ui = *runScreen;
  record_.endedAt = 0;  // stamped by the history as it keeps the row
  record_.steps = steps_;
  record_.distance = ui.currentDistance();
  record_.coins = ui.coins();
  record_.kills = ui.kills();
  record_.shots = ui.shots();
  record_.bossesBeaten.clear();
  for (std::size_t kind = 0; kind < bossManager->bosses.size(); ++kind)
    record_.bossesBeaten.push_back(bossManager->bossesBeaten(kind));
  record_.cause = ui.deathCause().Word();
  record_.continued = ui.runContinued();
  scene().services().history->Keep(record_);
}

}  // namespace game
