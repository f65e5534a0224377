// The game's behaviours by the names scene documents use, and what the game
// adds to the engine: its scenes by build index and its headless summary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gl {
class TypeRegistry;
class Scene;
}  // namespace gl

namespace game {

void RegisterBehaviours(gl::TypeRegistry& registry);
// Scene documents by build index: 0 the menu, 1 the run.
std::vector<std::string> BuildScenes();
// The game's fields of the headless summary line, "distance=... health=...".
std::string SummaryFields(gl::Scene& scene);
// The game's figures of a state dump: the open menu ("none", "pause", "death",
// ...), the monster's gap to the player, the player's speed and timers, the time scale.
nlohmann::json RunFigures(gl::Scene& scene);

}  // namespace game
