// Files a run writes where the user said (--screenshot, --state, --record).
//
// Easy to break: the check comes before the run, and a path that names anything
// but a plain file (a folder, a device) is refused, never replaced.
#pragma once

#include <string>

namespace gl {

// "" when `path` can be written: its folder exists and it is a new or plain file.
// Otherwise the reason, naming the path.
std::string CheckOutputPath(const std::string& path);

}  // namespace gl
