// Files a run writes where the user said (--screenshot, --state, --record, --audio-out).
//
// Easy to break: a file is replaced only when it carries the game's own mark,
// never because it merely looks like one of ours (any PNG, any JSON object, any
// WAV starts the same way). The marks: a "Software" text chunk in our pictures,
// a "format" field in our state dumps, an INFO chunk naming the game in our
// sounds, the header line with its version of an input log that reads
// whole, and the header line of a best run (whole or damaged: it is ours). Everything else (a folder, a device, a link to nothing, the user's own
// file, through a link or not) is refused and left byte for byte as it was.
// Writes go to a temporary file beside the target and are renamed over it, so
// a run stopped mid-write never leaves half a file; a link is kept, and what
// it points to is replaced.
#pragma once

#include <string>

namespace gl {

enum class OutputKind { kPicture, kStateDump, kSound, kInputLog, kBestRun };

// The "format" field that opens every state dump.
inline constexpr const char* kStateDumpFormat = "gravelock-state 1";

// "" when `path` can be written: its folder exists, and it is new, empty, or a
// plain file (or a link to one) that carries our mark for `kind`. Otherwise
// the reason, naming the path.
std::string CheckOutputPath(const std::string& path, OutputKind kind);

// Whether a file's bytes carry the game's mark for `kind`.
bool CarriesOurMark(const std::string& bytes, OutputKind kind);

// Our mark put into a PNG (a text chunk after its header) or a WAV (an INFO
// list after its samples); the bytes come back unchanged if they are not one.
std::string MarkPicture(std::string png);
std::string MarkSound(std::string wav);

// Writes `bytes` (which must carry our mark) through a temporary file and a
// rename, after checking the path again. "" or the reason, naming the file.
// `ownerOnly`: a new file is readable by its owner alone, as the save is.
std::string WriteOutputFile(const std::string& path, OutputKind kind, const std::string& bytes, bool ownerOnly = false);

}  // namespace gl
