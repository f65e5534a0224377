// The state dump: a scene as JSON, for reading what a run did at one step.
// Every object with its path, world position and active flag, and each of its
// behaviours with the fields scene documents set and the run state it keeps,
// read from the same field tables the state hash walks; the game adds its own
// figures (menus, distances) through a function the engine layer only calls.
//
// Easy to break: the dump reads the field tables and nothing else, so run state
// left out of a table is missing here as it is missing from the hash.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace gl {

class Engine;
class Scene;

// What the game reads off a scene for a person: which menu is open, how close the monster is.
using RunFigures = std::function<nlohmann::json(Scene&)>;

// {"objects": [{"path", "active", "position", "behaviours": [{"type", "enabled", "fields", "state"}]}]}
nlohmann::json DumpScene(const Scene& scene);
// The scene plus the step, the build index, the time scale, the state hash and,
// when given, the game's figures under "run".
nlohmann::json DumpState(Engine& engine, std::uint64_t step, const RunFigures& figures);
// A dump as text for a person: the run's figures first, then one line per
// object and one per behaviour, so `grep` finds an object with what it holds.
std::string StateText(const nlohmann::json& dump);
// Writes StateText(dump); throws DataError naming the file when it cannot.
void WriteState(const std::string& path, const nlohmann::json& dump);

}  // namespace gl
