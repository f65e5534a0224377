// The values the gravelock binary is given, read one way: empty names, a flag
// whose value is missing, numbers that are almost numbers, input logs that
// would run for ever, a run whose scene cannot load, and the development aids
// that only --dev turns on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Occurrences;
using testing_support::ProgramResult;
using testing_support::TempDir;

struct Gravelock {
  TempDir dir{"flag-values"};
  int runs = 0;
  // The binary as given, with a home of the test's own; a save of its own unless the case names one.
  ProgramResult Run(std::vector<std::string> args) {
    bool saveGiven = false;
    for (auto& a : args) saveGiven |= a == "--save";
    if (!saveGiven) {
      args.push_back("--save");
      args.push_back(Path("progress-" + std::to_string(++runs) + ".db"));
    }
    args.insert(args.begin(), GRAVELOCK_BINARY);
    return testing_support::RunProgram(args, {"HOME=" + dir.path.string()});
  }
  std::string Path(const std::string& name) const { return (dir.path / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.path / name) << text;
    return Path(name);
  }
};

TEST(FlagValues, EmptyNamesMissingValuesAndAlmostNumbersAreRefused) {
  Gravelock g;
  struct Case {
    std::vector<std::string> args;
    std::string said;  // in stderr exactly once; the exit code is 2
  } cases[] = {
      {{"--headless", "--save", ""}, "--save needs a file name, got an empty one"},
      {{"--headless", "--record", ""}, "--record needs a file name, got an empty one"},
      {{"--headless", "--replay", ""}, "--replay needs a file name, got an empty one"},
      {{"--headless", "--state", ""}, "--state needs a file name, got an empty one"},
      {{"--headless", "--screenshot", ""}, "--screenshot needs a file name, got an empty one"},
      {{"--headless", "--audio-out", ""}, "--audio-out needs a file name, got an empty one"},
      {{"--headless", "--assets", ""}, "--assets needs a folder name, got an empty one"},
      // The next flag is not the value of this one.
      {{"--headless", "--scene", "--save", "q.db"}, "--scene needs a value"},
      {{"--headless", "--replay", "--steps", "5"}, "--replay needs a value"},
      {{"--headless", "--steps", "--bot"}, "--steps needs a value"},
      {{"--headless", "--seconds", "0x10"}, "--seconds needs a number of seconds from 0, got \"0x10\""},
      {{"--headless", "--seconds", "+5"}, "--seconds needs a number of seconds from 0, got \"+5\""},
      {{"--headless", "--seconds", " 5"}, "--seconds needs a number of seconds from 0, got \" 5\""},
      {{"--headless", "--seconds", "1e3"}, "--seconds needs a number of seconds from 0, got \"1e3\""},
      {{"--headless", "--seconds", "5."}, "--seconds needs a number of seconds from 0, got \"5.\""},
      {{"--exit-after", "0x10"}, "--exit-after needs a number of seconds above 0, got \"0x10\""},
      {{"--exit-after", "+5"}, "--exit-after needs a number of seconds above 0, got \"+5\""},
      {{"--headless", "--steps", " 5"}, "--steps needs a whole number from 0 to 1000000000, got \" 5\""},
      {{"--headless", "--scene", "+1"}, "no scene +1; scenes are 0 (menu) and 1 (run)"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (auto& a : c.args) line += "[" + a + "] ";
    ProgramResult r = g.Run(c.args);
    EXPECT_EQ(r.rc, 2) << line << "\n" << r.err;
    EXPECT_EQ(Occurrences(r.err, c.said), 1u) << line << "\nsaid: " << r.err;
  }
  EXPECT_FALSE(fs::exists(g.dir.path / "q.db"));
  // What is written as a number is still read as one.
  ProgramResult r = g.Run({"--headless", "--seconds", "0.25"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("steps=15 "), std::string::npos) << r.out;
}

TEST(FlagValues, AnInputLogObeysTheLongestRunAndOnlyAPlainFileIsRead) {
  Gravelock g;
  const std::string far = g.Write("far.log", "gravelock-input 1\nscreen 1280 720\n1000000000000000000 key S\n");
  const std::string endless = g.Write("endless.log", "gravelock-input 1\nscreen 1280 720\nsteps 1000000000000000000\n");
  const std::string longest = g.Write("longest.log", "gravelock-input 1\nscreen 1280 720\nsteps 1000000001\n");
  struct Case {
    std::string file, said;
  } cases[] = {
      {far, far + ": line 3: step 1000000000000000000 is past the longest run, 1000000000 steps"},
      {endless, endless + ": line 3: step 1000000000000000000 is past the longest run, 1000000000 steps"},
      {longest, longest + ": line 3: step 1000000001 is past the longest run, 1000000000 steps"},
      {"/dev/full", "/dev/full: is not a plain file, not an input log"},
      {"/dev/zero", "/dev/zero: is not a plain file, not an input log"},
  };
  for (const auto& c : cases) {
    ProgramResult r = g.Run({"--headless", "--replay", c.file});
    EXPECT_EQ(r.rc, 1) << c.file << "\n" << r.err;
    EXPECT_EQ(Occurrences(r.err, c.said), 1u) << c.file << "\nsaid: " << r.err;
  }
}

// An asset folder that is the shipped one but for a run scene that does not load.
fs::path BrokenRunScene(const fs::path& at) {
  const fs::path shipped = GRAVELOCK_ASSETS;
  fs::create_directories(at / "scenes");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), at / entry.path().filename());
  fs::create_symlink(shipped / "scenes" / "menu.json", at / "scenes" / "menu.json");
  std::ofstream(at / "scenes" / "run.json") << R"({"objects": [{"name": "Player", "colour": 1}]})";
  return at;
}

TEST(FlagValues, AHeadlessRunWhoseSceneCannotLoadFailsAndSaysWhy) {
  Gravelock g;
  const fs::path assets = BrokenRunScene(g.dir.path / "assets");
  // The bot presses Play on the menu; the run scene refuses, and the menu stays.
  ProgramResult r = g.Run({"--headless", "--bot", "--seconds", "20", "--assets", assets.string()});
  EXPECT_EQ(r.rc, 1) << r.out << r.err;
  EXPECT_NE(r.err.find((assets / "scenes" / "run.json").string() + ": object #0: unknown key \"colour\""), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("failed during the run (said above)"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(" scene=0 "), std::string::npos) << "the menu stays up: " << r.out;
  // With the shipped folder the same run loads its scenes, and succeeds.
  ProgramResult good = g.Run({"--headless", "--bot", "--seconds", "20"});
  EXPECT_EQ(good.rc, 0) << good.err;
}

TEST(FlagValues, TheCoinsButtonIsThereOnlyWithDev) {
  Gravelock g;
  // The state dump of the menu as loaded: the button's object is in it or not.
  ProgramResult plain = g.Run({"--headless", "--steps", "2", "--state", g.Path("plain.json")});
  ProgramResult dev = g.Run({"--headless", "--dev", "--steps", "2", "--state", g.Path("dev.json")});
  ASSERT_EQ(plain.rc, 0) << plain.err;
  ASSERT_EQ(dev.rc, 0) << dev.err;
  std::ifstream p(g.Path("plain.json")), d(g.Path("dev.json"));
  const std::string plainText((std::istreambuf_iterator<char>(p)), {}), devText((std::istreambuf_iterator<char>(d)), {});
  const std::string button = "\"path\": \"Canvas/DevCoins\"";
  EXPECT_EQ(plainText.find(button), std::string::npos);
  EXPECT_NE(devText.find(button), std::string::npos);
  ProgramResult help = g.Run({"--help"});
  EXPECT_NE(help.out.find("--dev"), std::string::npos);
  // The keys a player starts with, named where the flags are.
  EXPECT_NE(help.out.find("dodge S or Down, shoot left A or Left, shoot right D or Right, pause Escape or P"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("dodge D-pad down, shoot left LB or X, shoot right RB or B, pause Start"), std::string::npos)
      << help.out;
}

}  // namespace
