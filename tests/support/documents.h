// Scene documents held in memory, for tests of what the loader makes of them:
// one-object scenes, a file of the asset folder as messages name it, and a
// fixture that loads a document (or an animation through an Animator) as
// scene 0 of a headless engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_engine.h"

namespace testing_support {

// A file of the asset folder as messages show it.
inline std::string Shown(const std::string& rel) { return (std::filesystem::path(GRAVELOCK_ASSETS) / rel).string(); }

// One object with one behaviour: `fields` are the behaviour's keys after its type.
inline std::string OneBehaviour(const std::string& type, const std::string& fields) {
  return R"({"objects": [{"name": "P", "behaviours": [{"type": ")" + type + "\", " + fields + "}]}]}";
}

// Loads documents as scene 0 on an engine with the test's own registry.
struct DocumentTest : ::testing::Test {
  explicit DocumentTest(const gl::TypeRegistry& registry) : t{7, &registry} {}
  TestEngine t;
  std::string Load(const std::string& doc) {
    t.engine.assets().AddDocument("scenes/a.json", doc);
    return t.engine.LoadScene(0);
  }
  // An animation document under a name, used by an Animator of a one-object scene.
  std::string LoadAnimation(const std::string& animation) {
    t.engine.assets().AddDocument("animations/probe.json", animation);
    return Load(OneBehaviour("Animator", R"("controller": "probe")"));
  }
};

}  // namespace testing_support
