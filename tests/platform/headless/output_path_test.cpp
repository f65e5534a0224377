// The files the output flags write: a file is replaced only when it carries the
// game's own mark, through a temporary file and a rename; anything else of the
// user's, of any kind and through links too, is refused and left byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/headless/best_run.h"
#include "platform/headless/input_log.h"
#include "platform/headless/output_path.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using gl::OutputKind;
using testing_support::ReadFile;
using testing_support::TempDir;

void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A PNG as any program writes one: signature, header, end.
std::string PlainPng() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 13) + "crc!";
  png += std::string("\0\0\0\0IEND", 8) + "crc!";
  return png;
}
// A RIFF file of the given form with one chunk of samples.
std::string Riff(const char* form) {
  std::string s = "RIFF";
  s += std::string("\x10\0\0\0", 4);
  s += form;
  s += std::string("data\x04\0\0\0\1\2\3\4", 12);
  return s;
}

// What each kind of file the game writes looks like when it is ours.
std::string Ours(OutputKind kind) {
  switch (kind) {
    case OutputKind::kPicture: return gl::MarkPicture(PlainPng());
    case OutputKind::kStateDump: return std::string("{\n  \"format\": \"") + gl::kStateDumpFormat + "\",\n  \"step\": 3\n}\n";
    case OutputKind::kSound: return gl::MarkSound(Riff("WAVE"));
    case OutputKind::kInputLog: return "gravelock-input 1\nscreen 1280 720\nsteps 9\n3 key S\n";
    case OutputKind::kBestRun: return std::string(gl::kBestRunHeader) + "\nversion 0.1.0\n";
  }
  return {};
}

const char* Name(OutputKind kind) {
  switch (kind) {
    case OutputKind::kPicture: return "picture";
    case OutputKind::kStateDump: return "state dump";
    case OutputKind::kSound: return "sound";
    case OutputKind::kInputLog: return "input log";
    case OutputKind::kBestRun: return "best run";
  }
  return "?";
}

constexpr OutputKind kKinds[] = {OutputKind::kPicture, OutputKind::kStateDump, OutputKind::kSound, OutputKind::kInputLog,
                                 OutputKind::kBestRun};

TEST(OutputFiles, EveryFileOfTheUsersIsRefusedAndLeftByteForByte) {
  // Each one looks like what some flag writes, as far as its first bytes go.
  const std::map<std::string, std::string> foreign = {
      {"holiday.png", PlainPng()},
      {"package.json", "{\"name\": \"my-app\", \"version\": \"1.0.0\"}\n"},
      {"dump-of-another-game.json", "{\"format\": \"gravelock-state\", \"step\": 1}"},
      {"song.wav", Riff("WAVE")},
      {"film.avi", Riff("AVI ")},
      {"notes.txt", "gravelock-input notes: ideas for the next run\n"},
      {"header-only.log", "gravelock-input 1\nmy own text under the game's header\n"},
      {"other-version.log", "gravelock-input 2\nscreen 1280 720\n"},
      {"fastest.txt", "gravelock-best-run notes: my fastest ever\n"},
      {"text.txt", "just words\n"},
  };
  for (OutputKind kind : kKinds)
    for (const auto& [name, bytes] : foreign)
      for (bool throughLink : {false, true}) {
        SCOPED_TRACE(std::string(Name(kind)) + " over " + name + (throughLink ? " through a link" : ""));
        TempDir dir("out");
        const fs::path file = dir.path / name;
        Write(file, bytes);
        const fs::path given = throughLink ? dir.path / "link" : file;
        if (throughLink) fs::create_symlink(file, given);
        const std::string checked = gl::CheckOutputPath(given.string(), kind);
        EXPECT_NE(checked.find("did not write; it is left as it is"), std::string::npos) << checked;
        const std::string wrote = gl::WriteOutputFile(given.string(), kind, Ours(kind));
        EXPECT_NE(wrote.find("did not write"), std::string::npos) << wrote;
        EXPECT_EQ(ReadFile(file), bytes);
        EXPECT_EQ(fs::is_symlink(given), throughLink);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), throughLink ? 2 : 1)
            << "no temporary file left behind";
      }
}

TEST(OutputFiles, OurOwnFileIsReplacedWholeThroughARenameAndALinkStaysALink) {
  for (OutputKind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    TempDir dir("out");
    const fs::path file = dir.path / "out";
    ASSERT_EQ(gl::WriteOutputFile(file.string(), kind, Ours(kind)), "");
    EXPECT_TRUE(gl::CarriesOurMark(ReadFile(file), kind));
    struct stat before {};
    ::stat(file.c_str(), &before);
    ::chmod(file.c_str(), 0640);
    // A second run over the first one's file: a new file renamed into place, the mode kept.
    std::string next = Ours(kind);
    if (kind == OutputKind::kInputLog) next += "5 key D\n";
    if (kind == OutputKind::kStateDump) next.insert(next.size() - 2, ",\n  \"scene\": 1");
    ASSERT_EQ(gl::CheckOutputPath(file.string(), kind), "");
    ASSERT_EQ(gl::WriteOutputFile(file.string(), kind, next), "");
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino) << "written beside and renamed, never truncated in place";
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFile(file), next);
    // Through a link: what it points to is replaced, the link is kept.
    fs::create_symlink(file, dir.path / "link");
    ASSERT_EQ(gl::WriteOutputFile((dir.path / "link").string(), kind, Ours(kind)), "");
    EXPECT_TRUE(fs::is_symlink(dir.path / "link"));
    EXPECT_EQ(ReadFile(file), Ours(kind));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 2);
  }
}

TEST(OutputFiles, ThePathsThatAreNeverWritten) {
  TempDir dir("out");
  fs::create_directories(dir.path / "folder");
  fs::create_symlink(dir.path / "gone", dir.path / "dangling");
  const std::pair<fs::path, const char*> cases[] = {
      {dir.path / "folder", "is a folder"},
      {dir.path / "dangling", "is a link to nothing"},
      {"/dev/null", "is not a plain file"},
      {dir.path / "missing" / "out", "there is no folder"},
  };
  for (OutputKind kind : kKinds)
    for (const auto& [path, why] : cases) {
      SCOPED_TRACE(std::string(Name(kind)) + " at " + path.string());
      EXPECT_NE(gl::CheckOutputPath(path.string(), kind).find(why), std::string::npos) << gl::CheckOutputPath(path.string(), kind);
      EXPECT_NE(gl::WriteOutputFile(path.string(), kind, Ours(kind)), "");
    }
  EXPECT_FALSE(fs::exists(dir.path / "gone"));
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST(OutputFiles, TheMarksAreWhereTheirFormatsKeepTextAndTheFilesStayReadable) {
  // A picture keeps its header first and gains one text chunk right after it.
  const std::string png = gl::MarkPicture(PlainPng());
  EXPECT_EQ(png.compare(12, 4, "IHDR"), 0);
  EXPECT_EQ(png.compare(37, 4, "tEXt"), 0);
  EXPECT_EQ(gl::MarkPicture(png), png) << "marked once";
  // A sound's RIFF length still covers the whole file.
  const std::string wav = gl::MarkSound(Riff("WAVE"));
  const auto riffSize = static_cast<std::size_t>(static_cast<unsigned char>(wav[4])) |
                        static_cast<std::size_t>(static_cast<unsigned char>(wav[5])) << 8;
  EXPECT_EQ(riffSize, wav.size() - 8);
  // An input log written by the game reads back as one.
  gl::InputLog log;
  log.steps = 4;
  EXPECT_TRUE(gl::CarriesOurMark(log.Write(), OutputKind::kInputLog));
  EXPECT_FALSE(gl::CarriesOurMark(gl::MarkSound(Riff("AVI ")), OutputKind::kSound));
}

}  // namespace
