#include "platform/headless/output_path.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/assets.h"
#include "platform/headless/best_run.h"
#include "platform/headless/input_log.h"
#include "platform/web/compat/rename_no_replace.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// The text chunk our pictures carry: keyword, a zero byte, the text.
constexpr char kPictureMark[] = "Software\0gravelock";
constexpr std::size_t kPictureMarkSize = sizeof kPictureMark - 1;
constexpr char kSoundMark[] = "gravelock";  // the INFO list's ISFT entry
constexpr const char* kLogHeader = "gravelock-input 1";
// Files larger than this are not ours to read through for a mark.
constexpr std::uintmax_t kLargestOurs = 512u << 20;

const char* Noun(OutputKind kind) {
  switch (kind) {
    case OutputKind::kPicture: return "the screenshot";
    case OutputKind::kStateDump: return "the state dump";
    case OutputKind::kSound: return "the sound file";
    case OutputKind::kInputLog: return "the input log";
    case OutputKind::kBestRun: return "the best run";
  }
  return "the file";
}

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) | (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) | std::uint32_t{static_cast<unsigned char>(s[at + 3])};
}
std::uint32_t Le32(const std::string& s, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(s[at])} | (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 8) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 16) | (std::uint32_t{static_cast<unsigned char>(s[at + 3])} << 24);
}
void PutBe32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutLe32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void SetLe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t Crc32(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

bool IsPng(const std::string& s) { return s.size() >= 8 && s.compare(0, 8, kPngSignature, 8) == 0; }
bool IsWav(const std::string& s) { return s.size() >= 12 && s.compare(0, 4, "RIFF") == 0 && s.compare(8, 4, "WAVE") == 0; }

bool PictureMarked(const std::string& s) {
  if (!IsPng(s)) return false;
  for (std::size_t at = 8; at + 12 <= s.size();) {
    const std::uint32_t length = Be32(s, at);
    if (length > s.size() - at - 12) return false;
    const std::string type = s.substr(at + 4, 4);
    if (type == "tEXt" && length == kPictureMarkSize && s.compare(at + 8, length, kPictureMark, kPictureMarkSize) == 0)
      return true;
    if (type == "IEND") return false;
    at += 12 + length;
  }
  return false;
}

bool SoundMarked(const std::string& s) {
  if (!IsWav(s)) return false;
  for (std::size_t at = 12; at + 8 <= s.size();) {
    const std::uint32_t size = Le32(s, at + 4);
    if (size > s.size() - at - 8) return false;
    if (s.compare(at, 4, "LIST") == 0 && size >= 4 && s.compare(at + 8, 4, "INFO") == 0) {
      for (std::size_t sub = at + 12; sub + 8 <= at + 8 + size;) {
        const std::uint32_t n = Le32(s, sub + 4);
        if (n > at + 8 + size - sub - 8) break;
        if (s.compare(sub, 4, "ISFT") == 0) {
          std::string text = s.substr(sub + 8, n);
          while (!text.empty() && text.back() == '\0') text.pop_back();
          if (text == kSoundMark) return true;
        }
        sub += 8 + n + (n & 1);
      }
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

bool DumpMarked(const std::string& s) {
  const nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
  if (!j.is_object()) return false;
  auto it = j.find("format");
  return it != j.end() && it->is_string() && it->get<std::string>() == kStateDumpFormat;
}

bool LogMarked(const std::string& s) {
  const std::size_t eol = s.find('\n');
  if (s.compare(0, eol == std::string::npos ? s.size() : eol, kLogHeader) != 0) return false;
  try {
    InputLog::Parse(s, "");
    return true;
  } catch (const DataError&) {
    return false;
  }
}

// A best run of ours, even one damaged after its first line: replacing it loses nothing of the user's.
bool BestRunMarked(const std::string& s) {
  const std::size_t eol = s.find('\n');
  return eol != std::string::npos && s.compare(0, eol, kBestRunHeader) == 0;
}

// The whole of a plain file, when it is small enough to be one of ours.
bool ReadSmall(const fs::path& p, std::uintmax_t size, std::string* out) {
  if (size > kLargestOurs) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

// Where the bytes go: the path, or what a link at it points to.
std::string Resolve(const std::string& path, fs::path* target) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (!fs::is_symlink(link)) {
    *target = path;
    return {};
  }
  *target = fs::canonical(path, ec);
  if (ec) return path + ": is a link to nothing; it is left as it is";
  return {};
}

// "" when the target may be replaced (or made); else why not.
std::string Replaceable(const std::string& path, const fs::path& target, OutputKind kind) {
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if (fs::is_directory(st)) return path + ": is a folder; give the name of a file to write";
  if (fs::exists(st) && !fs::is_regular_file(st)) return path + ": is not a plain file; it is left as it is";
  if (fs::is_regular_file(st)) {
    const std::uintmax_t size = fs::file_size(target, ec);
    if (ec) return path + ": cannot be read to tell whether this game wrote it; it is left as it is";
    if (size == 0) return {};  // nothing in it to lose
    std::string bytes;
    if (!ReadSmall(target, size, &bytes) || !CarriesOurMark(bytes, kind))
      return path + ": is a file this game did not write; it is left as it is (remove it, or give another name)";
  }
  return {};
}

}  // namespace

bool CarriesOurMark(const std::string& bytes, OutputKind kind) {
  switch (kind) {
    case OutputKind::kPicture: return PictureMarked(bytes);
    case OutputKind::kStateDump: return DumpMarked(bytes);
    case OutputKind::kSound: return SoundMarked(bytes);
    case OutputKind::kInputLog: return LogMarked(bytes);
    case OutputKind::kBestRun: return BestRunMarked(bytes);
  }
  return false;
}

std::string MarkPicture(std::string png) {
  // The header chunk is always first: signature, then 13 bytes of IHDR in a chunk of 25.
  constexpr std::size_t kAfterHeader = 8 + 25;
  if (!IsPng(png) || png.size() < kAfterHeader || png.compare(12, 4, "IHDR") != 0 || PictureMarked(png)) return png;
  std::string chunk;
  PutBe32(chunk, static_cast<std::uint32_t>(kPictureMarkSize));
  const std::string body = std::string("tEXt") + std::string(kPictureMark, kPictureMarkSize);
  chunk += body;
  PutBe32(chunk, Crc32(body));
  png.insert(kAfterHeader, chunk);
  return png;
}

std::string MarkSound(std::string wav) {
  if (!IsWav(wav) || SoundMarked(wav)) return wav;
  std::string list = "LIST";
  const std::string text(kSoundMark, sizeof kSoundMark);  // with its zero byte: an even length
  PutLe32(list, static_cast<std::uint32_t>(4 + 8 + text.size()));
  list += "INFO";
  list += "ISFT";
  PutLe32(list, static_cast<std::uint32_t>(text.size()));
  list += text;
  wav += list;
  SetLe32(wav, 4, static_cast<std::uint32_t>(wav.size() - 8));
  return wav;
}

std::string CheckOutputPath(const std::string& path, OutputKind kind) {
  if (path.empty()) return "an empty file name";
  fs::path target;
  if (std::string why = Resolve(path, &target); !why.empty()) return why;
  if (std::string why = Replaceable(path, target, kind); !why.empty()) return why;
  const fs::path folder = target.parent_path();
  if (folder.empty()) return {};
  std::error_code ec;
  const fs::file_status fst = fs::status(folder, ec);
  if (!fs::exists(fst)) return path + ": there is no folder " + folder.string() + " to write it in";
  if (!fs::is_directory(fst)) return path + ": " + folder.string() + " is not a folder";
  return {};
}

namespace {

// The bits a new file goes without, as the user's umask says. Emscripten's
// umask() answers 0777 whatever it is and applies none, which gave every file
// the browser's builds wrote mode 000 (a best run the page could not read
// back): there, the usual 022.
mode_t NewFileMask() {
#ifdef __EMSCRIPTEN__
  return 022;
#else
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
#endif
}

}  // namespace

std::string WriteOutputFile(const std::string& path, OutputKind kind, const std::string& bytes, bool ownerOnly) {
  const std::string cannot = path + ": cannot write " + Noun(kind);
  if (!CarriesOurMark(bytes, kind)) return cannot + " (it would not carry the game's mark)";
  fs::path target;
  // Checked again: the run took its time, and the path may hold something else now.
  if (std::string why = Resolve(path, &target); !why.empty()) return why;
  if (std::string why = Replaceable(path, target, kind); !why.empty()) return why;
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return cannot + ": " + std::strerror(errno);
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const int err = ok ? 0 : errno;
  // A new file as any the user makes; a replaced one keeps its mode.
  mode_t mode = ownerOnly ? 0600 : 0666;
  if (replacing) mode = old.st_mode & 07777;
  else mode &= ~NewFileMask();
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int err2 = ok ? 0 : (err ? err : errno);
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return cannot + (err2 == ENOSPC ? " (is the disk full?)" : std::string(": ") + std::strerror(err2));
  }
  // Never over a file that appeared since the check; over ours only when it was there.
  const int rc = replacing ? ::rename(temp.c_str(), target.c_str())
                           : RenameNoReplace(temp.c_str(), target.c_str());
  if (rc != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    if (e == EEXIST) return path + ": a file appeared there during the run; it is left as it is";
    return cannot + ": " + std::strerror(e);
  }
  return {};
}

}  // namespace gl
