// The gravelock binary as a user runs it: one table of flags and what they give
// (the exit code and a message said exactly once), then the files a run writes
// where it is told to: screenshots at the chosen step, the state dump, and a
// replay that runs as long as the recording did.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Occurrences;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::TempDir;


// The binary with a home of the test's own, and a fresh save for every run so
// that no run sees what an earlier one stored.
struct Cli {
  TempDir dir{"cli"};
  // Numbers the saves: the first run gets progress-1.db, the second progress-2.db.
  int runs = 0;
  // Takes both lists by value, since it adds to them: the binary goes in front and the save at the
  // end, so a test names just the flags it is about. HOME is set to the test's folder for the same
  // reason the save is, to keep the player's real files out of the run.
  ProgramResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), GRAVELOCK_BINARY);
    args.push_back("--save");
    args.push_back((dir.path / ("progress-" + std::to_string(++runs) + ".db")).string());
    env.push_back("HOME=" + dir.path.string());
    return testing_support::RunProgram(args, env);
  }
  std::string Path(const std::string& name) const { return (dir.path / name).string(); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed to a run.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.path / name) << text;
    return Path(name);
  }
};

TEST(CommandLine, EachFlagDoesWhatItSaysOrStopsWithOneClearMessage) {
  Cli cli;
  fs::create_directories(cli.dir.path / "folder");
  fs::create_directories(cli.dir.path / "no-assets");
  // The folder "nowhere" must not be made by the test: cases add an extension to this path to ask
  // for a file in a folder that is absent, and a check at the end looks that no run created it.
  const std::string folder = cli.Path("folder"), missing = cli.Path("nowhere/out");
  // The step number on the third line is negative, and the message has to quote it as written, not
  // as the huge number an unsigned conversion would give.
  const std::string wrapped = cli.Write("wrapped.log", "gravelock-input 1\nscreen 1280 720\n-1 key S\n");
  const std::string notes = cli.Write("notes.txt", "the player's own notes\n");
  // The third line is a complete key entry with two words too many; the first of them, "and", is
  // the one the message must name.
  const std::string trailing = cli.Write("trailing.log", "gravelock-input 1\nscreen 1280 720\n5 key S and more\n");
  struct Case {
    // The limits follow from 60 steps a second: 0.5 seconds is 30 steps, and 1000000000 steps / 60
    // gives 16666666 whole seconds. Scene 4294967297 is 2^32 + 1, which cut to 32 bits would be
    // the valid scene 1, so it has to be refused with all its digits.
    std::vector<std::string> args;
    // In this table 2 stands for flags refused for their value or their combination, and 1 for
    // trouble with a file or folder, whether found beforehand or when writing at the end. A new
    // case should keep to that split.
    int rc;
    std::string said;  // in stderr exactly once, or in stdout when rc is 0
  } cases[] = {
      {{"--headless", "--steps", "5"}, 0, "steps=5 scene=0"},
      {{"--headless", "--seconds", "0.5"}, 0, "steps=30 "},
      {{"--headless", "--seconds", "nan"}, 2, "--seconds needs a number of seconds from 0, got \"nan\""},
      {{"--headless", "--seconds", "inf"}, 2, "--seconds needs a number of seconds from 0, got \"inf\""},
      {{"--headless", "--seconds", "99999999999"}, 2, "--seconds 99999999999 is too long: at most 16666666 seconds"},
      {{"--headless", "--seconds", "-1"}, 2, "--seconds needs a number of seconds from 0"},
      {{"--headless", "--steps", "-5"}, 2, "--steps needs a whole number from 0 to 1000000000, got \"-5\""},
      {{"--headless", "--steps", "1e3"}, 2, "--steps needs a whole number from 0 to 1000000000, got \"1e3\""},
      {{"--headless", "--steps", "1000000001"}, 2, "--steps 1000000001 is too large: at most 1000000000 steps"},
      {{"--headless", "--steps", "99999999999999999999999"}, 2, "is too large: at most 1000000000 steps"},
      {{"--headless", "--steps", "5", "--seconds", "1"}, 2, "give one"},
      {{"--headless", "--scene", "4294967297"}, 2, "no scene 4294967297; scenes are 0 (menu) and 1 (run)"},
      {{"--headless", "--scene", "2"}, 2, "no scene 2; scenes are 0 (menu) and 1 (run)"},
      {{"--headless", "--scene", "-1"}, 2, "no scene -1; scenes are 0 (menu) and 1 (run)"},
      {{"--headless", "--replay", folder}, 1, folder + ": is a folder, not an input log"},
      {{"--headless", "--replay", wrapped}, 1, wrapped + ": line 3: expected a step number from 1, got \"-1\""},
      {{"--headless", "--replay", trailing}, 1, trailing + ": line 3: unexpected \"and\" at the end of the line"},
      {{"--headless", "--screenshot", missing + ".png"}, 1, "there is no folder " + cli.Path("nowhere")},
      {{"--headless", "--screenshot", folder}, 1, folder + ": is a folder"},
      {{"--headless", "--screenshot", "/dev/null"}, 1, "/dev/null: is not a plain file"},
      {{"--headless", "--state", notes}, 1, notes + ": is a file this game did not write; it is left as it is"},
      {{"--headless", "--state", missing + ".json"}, 1, "there is no folder " + cli.Path("nowhere")},
      {{"--headless", "--state", folder}, 1, folder + ": is a folder"},
      {{"--headless", "--record", folder}, 1, folder + ": is a folder"},
      // Passes every check beforehand, then cannot be written: the run must not claim success.
      {{"--headless", "--steps", "3", "--screenshot", "/proc/self/shot.png"}, 1, "cannot write the screenshot"},
      {{"--headless", "--steps", "3", "--state", "/proc/self/state.json"}, 1, "cannot write the state dump"},
      {{"--headless", "--steps", "60", "--at", "61", "--state", cli.Path("late.json")}, 2,
       "--at 61 is after the last step of the run (60)"},
      {{"--headless", "--at", "5"}, 2, "--at goes with --screenshot or --state"},
      {{"--state", cli.Path("s.json")}, 2, "go with --headless"},
      {{"--steps", "5"}, 2, "go with --headless"},
      {{"--headless", "--exit-after", "nan"}, 2, "--exit-after needs a number of seconds above 0"},
      {{"--headless", "--assets", cli.Path("no-assets")}, 1, "scenes/menu.json: cannot read the file"},
      {{"--headless", "--assets", cli.Path("absent")}, 1, cli.Path("absent") + ": no asset folder there"},
      {{"--headless", "--steps", "5", "--ads", "show=skipped@30f,load=twice"}, 0, "steps=5 scene=0"},
      {{"--headless", "--ads", ""}, 2, "--ads: an empty script"},
      {{"--headless", "--ads", "show=maybe"}, 2, "--ads: \"show=maybe\": show answers completed, skipped, unknown"},
      {{"--headless", "--ads", "play=completed"}, 2, "the requests are init, load and show"},
      {{"--headless", "--ads", "show=completed@soon"}, 2, "the time after @ is now"},
      {{"--headless", "--ads", "load=loaded,load=failed"}, 2, "\"load\" is scripted twice"},
      {{"--audio-out", cli.Path("a.wav")}, 2, "--audio-out goes with --headless"},
      {{"--headless", "--audio-out", folder}, 1, folder + ": is a folder"},
      {{"--headless", "--audio-out", "/dev/null"}, 1, "/dev/null: is not a plain file"},
      {{"--headless", "--audio-out", missing + ".wav"}, 1, "there is no folder " + cli.Path("nowhere")},
      {{"--headless", "--steps", "3", "--audio-out", "/proc/self/sound.wav"}, 1, "cannot write the sound file"},
      {{"--headless", "--replay", wrapped, "--audio-out", wrapped}, 1, "is the input log of this run"},
      {{"--watch-best"}, 2, "--watch-best goes with --headless"},
      {{"--headless", "--watch-best", "--seed", "3"}, 2, "--seed cannot go with --watch-best"},
      {{"--headless", "--watch-best", "--bot"}, 2, "--bot cannot go with --watch-best"},
      {{"--headless", "--watch-best"}, 1, "no best run is kept beside "},
  };
  for (const auto& c : cases) {
    std::string line;
    // The joined arguments go into each failure message, since otherwise nothing would tell which
    // row of the table failed.
    for (auto& a : c.args) line += a + " ";
    ProgramResult r = cli.Run(c.args);
    EXPECT_EQ(r.rc, c.rc) << line << "\n" << r.err;
    if (c.rc == 0) {
      EXPECT_NE(r.out.find(c.said), std::string::npos) << line << "\n" << r.out;
    } else {
      // A count, not a search: a message that is missing fails, and so does one reported by two
      // layers of the program.
      EXPECT_EQ(Occurrences(r.err, c.said), 1u) << line << "\nsaid: " << r.err;
    }
  }
  // Nothing that was refused was written over or made.
  EXPECT_TRUE(fs::is_directory(folder));
  // This folder was given to --replay, --screenshot, --state, --record and --audio-out in turn; a
  // run that put a file inside it instead of refusing would show here.
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(fs::exists(cli.dir.path / "nowhere"));
  EXPECT_FALSE(fs::exists(cli.dir.path / "late.json"));
  std::ifstream kept(notes);
  // The notes were the target of --state, so the refusal has to come before the file is opened for
  // writing, which would already have emptied it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's own notes\n");
}

TEST(CommandLine, AudioOutWritesTheRunsMixedSoundAndItsLevels) {
  Cli cli;
  ProgramResult r = cli.Run({"--headless", "--scene", "1", "--seconds", "4", "--audio-out", cli.Path("run.wav")});
  ASSERT_EQ(r.rc, 0) << r.err;
  // The space after 4.00 closes the field, so a longer number that merely begins with it does not
  // match. The same goes for the spaces around clipped=0.
  EXPECT_EQ(Occurrences(r.err, "audio: " + cli.Path("run.wav") + " seconds=4.00 "), 1u) << r.err;
  EXPECT_EQ(Occurrences(r.err, " clipped=0 "), 1u) << r.err;
  // 4 s of 16-bit stereo at 44.1 kHz: the data chunk says so, and the game's
  // mark follows it.
  std::ifstream in(cli.dir.path / "run.wav", std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), {});
  const std::size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  std::uint32_t bytes = 0;
  // WAV sizes are stored low byte first, so the loop starts at the fourth byte and shifts the
  // others in below it: 40 C4 0A 00 in hex becomes 0xAC440, which is 705600. Without the unsigned
  // cast a byte such as C4 could be sign-extended and spoil the sum.
  for (int i = 3; i >= 0; --i) bytes = bytes << 8 | static_cast<unsigned char>(wav[data + 4 + static_cast<std::size_t>(i)]);
  // 4 seconds of 44100 frames, each two channels of two bytes.
  EXPECT_EQ(bytes, 4u * 44100u * 4u);
  // The 8 skips the chunk's tag and its size, and the last 4 leaves room for the next tag. It has
  // to be an ASSERT, because compare throws when its start is past the end of the string.
  ASSERT_GE(wav.size(), data + 8 + bytes + 4);
  EXPECT_EQ(wav.compare(data + 8 + bytes, 4, "LIST"), 0);
}

TEST(CommandLine, AHeadlessScreenshotShowsTheStepItWasAskedFor) {
  Cli cli;
  // Every shot runs the full 300 steps whatever step it asks for, so an early picture proves that
  // --at was followed and not that the run was short.
  auto shot = [&](const std::string& name, const std::string& at) {
    ProgramResult r = cli.Run({"--headless", "--scene", "1", "--steps", "300", "--screenshot", cli.Path(name), "--at", at});
    EXPECT_EQ(r.rc, 0) << r.err;
    return cli.Path(name);
  };
  const std::string early = shot("early.png", "30"), late = shot("late.png", "300"), again = shot("again.png", "30");
  for (const std::string& file : {early, late}) {
    SDL_Surface* s = IMG_Load(file.c_str());
    // Stops the test before a null surface is read.
    ASSERT_NE(s, nullptr) << file << " was not written";
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
  }
  // The run moves on between the two steps; the same step draws the same picture.
  EXPECT_NE(ReadFile(early), ReadFile(late));
  // Compares the PNG bytes, so two separate runs without a --seed must agree in play, in drawing
  // and in encoding.
  EXPECT_EQ(ReadFile(early), ReadFile(again));
  // The default is the last step.
  ProgramResult r = cli.Run({"--headless", "--scene", "1", "--steps", "300", "--screenshot", cli.Path("last.png")});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(ReadFile(cli.Path("last.png")), ReadFile(late));
}

TEST(CommandLine, TheStateDumpShowsThePlayerAndTheOpenMenuAtTheStepAskedFor) {
  Cli cli;
  ProgramResult r = cli.Run({"--headless", "--scene", "1", "--steps", "120", "--state", cli.Path("state.json"), "--at", "10"});
  ASSERT_EQ(r.rc, 0) << r.err;
  nlohmann::json dump = nlohmann::json::parse(ReadFile(cli.Path("state.json")));
  EXPECT_EQ(dump["step"], 10);
  EXPECT_EQ(dump["scene"], 1);
  EXPECT_EQ(dump["run"]["menu"], "none");
  EXPECT_EQ(dump["run"]["player"]["health"], 3);
  EXPECT_GT(dump["run"]["monster"]["gap"].get<double>(), 0);
  // Points into the dump, so the dump must stay alive and its objects unchanged while this is
  // used.
  const nlohmann::json* player = nullptr;
  for (const auto& o : dump["objects"])
    if (o["path"] == "Player") player = &o;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE((*player)["active"].get<bool>());
  // The checks on the manager sit inside a loop that passes quietly when no such behaviour is
  // listed; this flag makes its absence a failure.
  bool manager = false;
  for (const auto& b : (*player)["behaviours"])
    if (b["type"] == "PlayerManager") {
      manager = true;
      EXPECT_EQ(b["state"]["health"], 3);
      EXPECT_TRUE(b["fields"].contains("startingSpeed"));
      EXPECT_FALSE(b["fields"].contains("health")) << "run state is not a scene-settable field";
    }
  EXPECT_TRUE(manager);
  // The dump at the last step, with no --at, is of a later moment than step 10.
  ASSERT_EQ(cli.Run({"--headless", "--scene", "1", "--steps", "120", "--state", cli.Path("end.json")}).rc, 0);
  nlohmann::json end = nlohmann::json::parse(ReadFile(cli.Path("end.json")));
  EXPECT_EQ(end["step"], 120);
  EXPECT_NE(end["hash"], dump["hash"]);
}

TEST(CommandLine, AReplayRunsAsLongAsTheRecordingAndLandsInTheSameState) {
  Cli cli;
  ProgramResult recorded = cli.Run({"--headless", "--bot", "--seed", "3", "--steps", "400", "--record", cli.Path("run.log")});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  // Neither --steps nor --bot is given: the length and the keys have to come from the log. The
  // seed is repeated, as the recording was made with it.
  ProgramResult replayed = cli.Run({"--headless", "--seed", "3", "--replay", cli.Path("run.log")});
  ASSERT_EQ(replayed.rc, 0) << replayed.err;
  // Keeps everything from the hash to the end of the line. A line without a hash makes substr
  // throw, which fails the test rather than comparing two empty strings.
  auto hash = [](const std::string& line) { return line.substr(line.find("hash=")); };
  // rfind from position 0 can match only at the very start, so this asks whether the line begins
  // with the step count.
  EXPECT_EQ(replayed.out.rfind("steps=400 ", 0), 0u) << replayed.out;
  EXPECT_EQ(hash(replayed.out), hash(recorded.out));
  // --steps still says otherwise when given.
  ProgramResult shorter = cli.Run({"--headless", "--seed", "3", "--replay", cli.Path("run.log"), "--steps", "100"});
  EXPECT_EQ(shorter.out.rfind("steps=100 ", 0), 0u) << shorter.out;
}

// Every file of a folder with its bytes: what a run left there.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // Keyed by name, so the order in which the folder is listed does not matter, and comparing two
  // of these maps shows a file added, removed or changed.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

TEST(CommandLine, WatchBestPlaysTheKeptBestRunToItsOwnSummaryLineAndTouchesNothing) {
  // Cli is not used here because it gives every run a new save, while these runs must share one.
  TempDir dir("watch_cli");
  fs::create_directories(dir.path / "save");
  const fs::path save = dir.path / "save" / "progress.db", best = dir.path / "save" / "progress.db.best-run";
  auto run = [&](std::vector<std::string> args, const fs::path& on) {
    args.insert(args.begin(), GRAVELOCK_BINARY);
    args.push_back("--save");
    args.push_back(on.string());
    return testing_support::RunProgram(args, {"HOME=" + dir.path.string()});
  };
  // 1. The bot's play of the run scene, recorded elsewhere, then played on a fresh save: it sets the first best.
  const std::string log = (dir.path / "run.log").string();
  // Recorded on another save, so that the replay below still finds a fresh one and its result
  // counts as the first best.
  ASSERT_EQ(run({"--headless", "--scene", "1", "--bot", "--seed", "5", "--steps", "1200", "--record", log}, dir.path / "other.db").rc, 0);
  const ProgramResult played = run({"--headless", "--scene", "1", "--replay", log}, save);
  ASSERT_EQ(played.rc, 0) << played.err;
  ASSERT_TRUE(fs::exists(best)) << "a new best was kept beside the save";
  // The mask leaves the nine read, write and execute bits, which must be exactly owner read and
  // write.
  EXPECT_EQ(fs::status(best).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << "as private as the save";
  // 2. Watched: the same summary line and hash, and the save's folder byte for byte as it was.
  const auto before = Files(dir.path / "save");
  const ProgramResult watched = run({"--headless", "--watch-best"}, save);
  EXPECT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.out, played.out);
  EXPECT_EQ(Files(dir.path / "save"), before) << "watching wrote nothing there";
  // 3. Recorded by a build whose play differs: said, not replayed; then damaged: the file and the field named.
  const std::string kept = ReadFile(best);
  std::string other = kept;
  // Both version texts are 13 characters long, and the length of the first decides how much is
  // replaced. The number spelled here has to be as long as the one in the file, or part of the old
  // one stays behind.
  other.replace(other.find("version "), std::string("version 0.1.0").size(), "version 0.0.9");
  std::ofstream(best, std::ios::binary | std::ios::trunc) << other;
  const ProgramResult refused = run({"--headless", "--watch-best"}, save);
  EXPECT_EQ(refused.rc, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(Occurrences(refused.err, best.string() + ": was recorded by a build whose play differs"), 1u) << refused.err;
  std::string damaged = kept;
  // Puts two letters in front of the value, so a value 12 would read zz12. It starts again from
  // the kept text, whose version is right, so the refusal comes from the field alone.
  damaged.replace(damaged.find("random "), 7, "random zz");
  std::ofstream(best, std::ios::binary | std::ios::trunc) << damaged;
  const ProgramResult unread = run({"--headless", "--watch-best"}, save);
  EXPECT_EQ(unread.rc, 1);
  EXPECT_EQ(Occurrences(unread.err, best.string() + ": line 5: field \"random\""), 1u) << unread.err;
  EXPECT_EQ(ReadFile(best), damaged) << "left as it is";
  // 4. --help names it.
  EXPECT_NE(run({"--help"}, save).out.find("--watch-best"), std::string::npos);
}

TEST(CommandLine, AWindowPictureThatCannotBeWrittenFailsTheRun) {
  testing_support::VirtualDisplay x;
  if (x.display.empty()) GTEST_SKIP() << "no Xvfb here";
  Cli cli;
  // Declared outside the loop so that the last attempt is the one judged. There are at most 20
  // attempts a quarter of a second apart, about 5 seconds of waiting, and any answer other than
  // "no display" ends them.
  ProgramResult r;
  // The server takes a moment to listen; the game says "no display" until it does.
  for (int attempt = 0; attempt < 20 && (attempt == 0 || r.err.find("no display") != std::string::npos); ++attempt) {
    ::usleep(250 * 1000);
    // SDL's dummy audio driver removes the need for a sound device, and leak detection is off so
    // that a leak report cannot supply the failing exit code expected below.
    r = cli.Run({"--exit-after", "0.3", "--screenshot", "/proc/self/window.png"},
                {"DISPLAY=" + x.display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  }
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "cannot write the screenshot"), 1u) << r.err;
}

}  // namespace
