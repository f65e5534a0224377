/*
 * Looks at what stands at a path before a run starts and answers with the reason to refuse it, or
 * an empty string; it only reads the disk and creates nothing.
 */
#include "platform/headless/output_path.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace gl {

std::string CheckOutputPath(const std::string& path, const std::string& ours) {
  namespace fs = std::filesystem;
  if (path.empty()) return "an empty file name";
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) return path + ": is a folder; give the name of a file to write";
  if (fs::exists(st) && !fs::is_regular_file(st)) return path + ": is not a plain file; it is left as it is";
  if (fs::is_regular_file(st) && fs::file_size(path, ec) > 0) {
    // Only the first `ours.size()` bytes are read. A file shorter than that, or one that cannot be
    // opened, fails the stream and is refused like a mismatch.
    std::string start(ours.size(), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (!in || start != ours)
      return path + ": is a file this game did not write; it is left as it is (remove it, or give another name)";
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return {};
  fs::file_status fst = fs::status(folder, ec);
  if (!fs::exists(fst)) return path + ": there is no folder " + folder.string() + " to write it in";
  if (!fs::is_directory(fst)) return path + ": " + folder.string() + " is not a folder";
  return {};
}

}  // namespace gl
