/*
 * Works out why a run ended and words it for the player. CauseOfDeath reduces the last hit to a
 * key, plus a boss name where one applies, and DeathTitles::Title turns that key into the
 * configured text.
 */
#include "game/ui/death_cause.h"

#include <cctype>

#include "game/player/player_manager.h"

namespace game {

DeathCause CauseOfDeath(const PlayerManager& player, const std::string& boss) {
  DeathCause out;
  if (player.health() >= 1) return out;
  switch (player.lastHitKind()) {
    // Webs are tested first: with one web and two enemies holding the player, the key is "webbed",
    // not "held".
    case HitKind::Monster:
      // The catch after a hold: what held the player is what killed it.
      out.key = player.numsStoppingWEB() > 0 ? "webbed" : player.numsStopping() > 0 ? "held" : "caught";
      break;
    case HitKind::Melee: out.key = "held"; break;
    case HitKind::Bullet: out.key = "shot"; break;
    case HitKind::Trap: out.key = "trapped"; break;
    case HitKind::Web: out.key = "webbed"; break;
    case HitKind::Burn: out.key = "burnt"; break;
    case HitKind::BossShot:
    case HitKind::Touch:
      out.key = "boss";
      // With no boss name passed in, the source of the last hit stands in for it.
      out.boss = boss.empty() ? player.lastHitSource() : boss;
      break;
  }
  return out;
}

void DeathTitles::Describe(gl::RecordFields<DeathTitles>& f) {
  f.Value("caught", &DeathTitles::caught).Required();
  f.Value("held", &DeathTitles::held).Required();
  f.Value("shot", &DeathTitles::shot).Required();
  f.Value("burnt", &DeathTitles::burnt).Required();
  f.Value("trapped", &DeathTitles::trapped).Required();
  f.Value("webbed", &DeathTitles::webbed).Required();
  f.Value("boss", &DeathTitles::boss).Required();
}

// Any key not matched here, "none" included, gets the caught title.
std::string DeathTitles::Title(const DeathCause& cause) const {
  if (cause.key == "held") return held;
  if (cause.key == "shot") return shot;
  if (cause.key == "burnt") return burnt;
  if (cause.key == "trapped") return trapped;
  if (cause.key == "webbed") return webbed;
  if (cause.key == "boss") {
    std::string name = cause.boss;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out = boss;
    const std::string mark = "{boss}";
    // Only the first mark is replaced, and a title without one is returned unchanged: "SLAIN BY
    // {boss}" with "Golem" gives "SLAIN BY GOLEM".
    if (auto at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), name);
    return out;
  }
  return caught;
}

}  // namespace game
