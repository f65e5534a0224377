// The game's behaviours by the names scene documents use, and what the game
// adds to the engine: its scenes by build index and its headless summary.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/headless/best_run.h"

namespace gl {
class TypeRegistry;
class Scene;
class ProgressStore;
}  // namespace gl

namespace game {

void RegisterBehaviours(gl::TypeRegistry& registry);
// Scene documents by build index: 0 the menu, 1 the run.
std::vector<std::string> BuildScenes();
inline constexpr int kMenuScene = 0, kRunScene = 1;
// A run set a new best distance: the store holds a greater one than it began with.
bool SetNewBest(gl::ProgressStore& before, gl::ProgressStore& now);
// The recorder of runs as the game wires it: the run scene, kept when it sets a
// new best, with the game's summary line.
gl::RunTape::Options BestRunTape(const std::filesystem::path& file, const std::filesystem::path& assets, const std::string& version);
// The game's fields of the headless summary line, "distance=... health=...".
std::string SummaryFields(gl::Scene& scene);
// The game's figures of a state dump: the open menu ("none", "pause", "death",
// ...), the monster's gap to the player, the player's speed and timers, the time scale.
nlohmann::json RunFigures(gl::Scene& scene);

}  // namespace game
