// Files a run writes where the user said (--screenshot, --state, --record, --audio-out).
//
// Easy to break: the check comes before the run. A path that names anything but
// a plain file (a folder, a device) is refused, never replaced; so is a plain
// file that is not one this game writes (it does not start as ours do), so a
// slip of the hand never overwrites a user's own file.
#pragma once

#include <string>

namespace gl {

// "" when `path` can be written: its folder exists, and it is new, empty, or a
// plain file that starts with `ours` (the first bytes of the files this flag
// writes). Otherwise the reason, naming the path.
std::string CheckOutputPath(const std::string& path, const std::string& ours);

}  // namespace gl
