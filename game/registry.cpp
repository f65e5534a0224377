#include "game/registry.h"

#include "platform/core/engine.h"

namespace game {

void RegisterBehaviours(gl::TypeRegistry& r) { gl::RegisterPlatformBehaviours(r); }

std::vector<std::string> BuildScenes() { return {"scenes/menu.json", "scenes/run.json"}; }

std::string SummaryFields(gl::Scene&) { return {}; }

}  // namespace game
