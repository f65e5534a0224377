#include "platform/headless/output_path.h"

#include <filesystem>
#include <system_error>

namespace gl {

std::string CheckOutputPath(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "an empty file name";
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) return path + ": is a folder; give the name of a file to write";
  if (fs::exists(st) && !fs::is_regular_file(st)) return path + ": is not a plain file; it is left as it is";
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return {};
  fs::file_status fst = fs::status(folder, ec);
  if (!fs::exists(fst)) return path + ": there is no folder " + folder.string() + " to write it in";
  if (!fs::is_directory(fst)) return path + ": " + folder.string() + " is not a folder";
  return {};
}

}  // namespace gl
