// A scene that compiled is built again from the same document while none of
// its files change (a run's restart), and compiled anew once one does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/loader.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

TEST(SceneReuse, ARestartReusesTheCompiledSceneUntilAFileItReadChanges) {
  testing_support::TempDir dir("scene_reuse");
  fs::create_directories(dir.path / "scenes");
  const fs::path file = dir.path / "scenes" / "a.json";
  std::ofstream(file) << R"({"objects": [{"name": "First"}]})";
  testing_support::TestEngine t(7, nullptr, {"scenes/a.json"}, dir.path.string());
  ASSERT_EQ(t.engine.LoadScene(0), "");
  const auto first = t.engine.assets().Scene("scenes/a.json");
  ASSERT_EQ(t.engine.LoadScene(0), "");
  EXPECT_EQ(t.engine.assets().Scene("scenes/a.json"), first) << "the same files: the same compiled scene";
  EXPECT_NE(t.scene().FindByName("First"), nullptr);

  std::ofstream(file) << R"({"objects": [{"name": "Second one"}]})";
  ASSERT_EQ(t.engine.LoadScene(0), "");
  EXPECT_NE(t.engine.assets().Scene("scenes/a.json"), first);
  EXPECT_EQ(t.scene().FindByName("First"), nullptr);
  EXPECT_NE(t.scene().FindByName("Second one"), nullptr) << "the edited file is read again";
}

}  // namespace
