// Documents that are not plain files (a link that loops or leads nowhere, a
// folder, an endless device) and numbers outside the range a field declares.
// Each must end in one message naming the file and the field, never in an
// uncaught exception from the file system or a value the game cannot compute with.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestEngine;

struct Step {
  static void Describe(gl::RecordFields<Step>& f) { f.Value("metres", &Step::metres).Range(0, 1000); }
  float metres = 0;
};

class Ranged : public gl::Behaviour {
 public:
  static void Describe(gl::Fields<Ranged>& f) {
    f.Value("round", &Ranged::round).Range(1, 100);
    f.Value("factors", &Ranged::factors).Range(0, 2);
    f.Value("steps", &Ranged::steps);
    f.Value("clip", &Ranged::clip);
  }
  int round = 1;
  std::vector<float> factors;
  std::vector<Step> steps;
  gl::Sound clip;
};

const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Ranged>("Ranged");
    return reg;
  }();
  return r;
}

std::string OneRanged(const std::string& fields) {
  return R"({"objects": [{"name": "P", "behaviours": [{"type": "Ranged", )" + fields + "}]}]}";
}

TEST(FieldRanges, AValueOutsideItsFieldsRangeIsRefusedNamingFileObjectAndField) {
  const std::string file = (fs::path(GRAVELOCK_ASSETS) / "scenes/a.json").string();
  struct Case {
    std::string fields, message;  // "" loads
  } cases[] = {
      {R"("round": 100)", ""},
      {R"("round": 1000000000)", file + ": object \"P\" > Ranged.round: must lie between 1 and 100, got 1e+09"},
      {R"("round": 0)", file + ": object \"P\" > Ranged.round: must lie between 1 and 100, got 0"},
      {R"("factors": [0, 2, 0.5])", ""},
      {R"("factors": [0.5, 1e30])", file + ": object \"P\" > Ranged.factors: must lie between 0 and 2, got 1e+30"},
      {R"("steps": [{"metres": 1000}])", ""},
      {R"("steps": [{"metres": -1}])", file + ": object \"P\" > Ranged.steps: entry 0: metres: must lie between 0 and 1000, got -1"},
      // The field's own reader still names a wrong type.
      {R"("round": "many")", file + ": object \"P\" > Ranged.round: expected a whole number, got text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    TestEngine t(7, &Registry());
    t.engine.assets().AddDocument("scenes/a.json", OneRanged(c.fields));
    EXPECT_EQ(t.engine.LoadScene(0), c.message);
  }
}

TEST(FieldRanges, AnOverrideOfATemplateCopyIsHeldToTheSameRange) {
  TestEngine t(7, &Registry());
  t.engine.assets().AddDocument("templates/ranged.json", R"({"name": "R", "behaviours": [{"type": "Ranged"}]})");
  t.engine.assets().AddDocument("scenes/a.json",
                                R"({"objects": [{"template": "ranged", "override": {"Ranged": {"round": 101}}}]})");
  const std::string message = t.engine.LoadScene(0);
  EXPECT_NE(message.find("override \"Ranged\".round: must lie between 1 and 100, got 101"), std::string::npos) << message;
}

// An asset folder of the test's own: a scene that needs a contact layer and a sound.
struct OddFiles : ::testing::Test {
  TempDir dir{"odd-files"};
  TestEngine t{7, &Registry(), {"scenes/a.json"}, dir.path.string()};
  void SetUp() override {
    Write("scenes/a.json", R"({"objects": [{"name": "P", "behaviours": [
        {"type": "TriggerShape", "layer": "Player", "size": [1, 1]}, {"type": "Ranged", "clip": "click"}]}]})");
    Write("contact_layers.json", R"({"layers": ["Player"]})");
    Write("audio/sounds.json", R"({"click": {"kind": "tone"}})");
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir.path / rel).parent_path());
    std::ofstream(dir.path / rel, std::ios::binary) << text;
  }
  std::string At(const std::string& rel) const { return (dir.path / rel).string(); }
};

TEST_F(OddFiles, ContactLayersAndSoundsThatAreNoPlainFileAreRefusedByName) {
  ASSERT_EQ(t.engine.LoadScene(0), "");
  for (const std::string rel : {"contact_layers.json", "audio/sounds.json"}) {
    const fs::path path = dir.path / rel;
    const fs::path kept = dir.path / "kept.json";
    fs::rename(path, kept);
    struct Odd {
      const char* what;
      std::function<void()> make;
      const char* said;  // what the message says the file is
    } odds[] = {
        {"a link to itself", [&] { fs::create_symlink(path, path); }, "it is a link that loops"},
        {"a link to nowhere", [&] { fs::create_symlink(dir.path / "nowhere.json", path); }, "it is a link to nothing"},
        {"a folder", [&] { fs::create_directory(path); }, "it is a folder, not a document"},
        {"an endless device", [&] { fs::create_symlink("/dev/zero", path); }, "it is a device, not a plain file"},
        {"a pipe", [&] { ::mkfifo(path.c_str(), 0600); }, "it is a pipe, not a plain file"},
    };
    for (const auto& odd : odds) {
      SCOPED_TRACE(rel + " as " + odd.what);
      odd.make();
      TestEngine fresh(7, &Registry(), {"scenes/a.json"}, dir.path.string());
      std::string message;
      ASSERT_NO_THROW(message = fresh.engine.LoadScene(0));
      // The sound list is read by the loader too (for the names of sounds), so both say what the file is.
      EXPECT_NE(message.find(At(rel) + ": cannot read the file: " + odd.said), std::string::npos) << message;
      fs::remove(path);
    }
    fs::rename(kept, path);
  }
}

TEST_F(OddFiles, NoSoundListAtAllIsSaidOnceAsTheListNotAsTheSound) {
  fs::remove(dir.path / "audio/sounds.json");
  const std::string message = t.engine.LoadScene(0);
  EXPECT_NE(message.find("Ranged.clip: " + At("audio/sounds.json") + ": cannot read the file"), std::string::npos) << message;
}

TEST_F(OddFiles, ASoundMissingFromTheListNamesTheList) {
  Write("audio/sounds.json", R"({"other": {"kind": "tone"}})");
  const std::string message = t.engine.LoadScene(0);
  EXPECT_NE(message.find("Ranged.clip: no sound \"click\" in the sound list (assets/audio/sounds.json)"), std::string::npos)
      << message;
}

}  // namespace
