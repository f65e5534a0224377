/*
 * Turns a run's input into lines of text and back. Writing and parsing look words up through the
 * same tables and name functions, so what one emits the other recognises. Text read from disk goes
 * through one parser that fills the frames map line by line and throws DataError at the first line
 * it cannot accept, so a caller gets a whole log or none. Saving hands the written text to
 * WriteOutputFile, which parses it again before it touches the disk.
 */
#include "platform/headless/input_log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/core/assets.h"
#include "platform/headless/output_path.h"
#include "platform/input/bindings.h"

namespace gl {

namespace {
// A key must be listed here to be logged or read back. Its label must be one word and differ from
// the others: Parse reads up to a space, and Named returns the first match.
constexpr Key kKeys[] = {Key::Space, Key::S,    Key::A,    Key::D,     Key::Escape, Key::P,
                         Key::Left,  Key::Right, Key::Down, Key::Up, Key::Enter,  Key::F11};
constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                                  TouchPhase::Canceled};
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "began";
}
constexpr Nav kNavs[] = {Nav::Up, Nav::Down, Nav::Left, Nav::Right, Nav::Press, Nav::Back};
const char* NavName(Nav n) {
  switch (n) {
    case Nav::Up: return "up";
    case Nav::Down: return "down";
    case Nav::Left: return "left";
    case Nav::Right: return "right";
    case Nav::Press: return "press";
    case Nav::Back: return "back";
  }
  return "up";
}
// The entry of a log's word table whose name is `word`, if any.
template <typename T, std::size_t N, typename NameOf>
std::optional<T> Named(const T (&table)[N], NameOf nameOf, const std::string& word) {
  for (T entry : table)
    if (word == nameOf(entry)) return entry;
  return std::nullopt;
}
}  // namespace

// A logged key is written as the name a player sees for it; keys only a
// binding gives meaning never reach a log (bindings.h).
std::string KeyName(Key k) {
  // The "?" stands for a key outside the table; Parse finds no entry of that name and refuses the
  // line.
  return std::find(std::begin(kKeys), std::end(kKeys), k) != std::end(kKeys) ? KeyLabel(k) : "?";
}

std::string InputLog::Write() const {
  std::ostringstream out;
  out << "gravelock-input 1\nscreen " << screenWidth << " " << screenHeight << "\n";
  // Left out when zero, because Parse refuses "steps 0".
  if (steps) out << "steps " << steps << "\n";
  // Nine significant digits bring a 32-bit float back exactly; the stream's default of six would
  // turn 1234.567 into 1234.57.
  out.precision(9);
  // The map yields steps in ascending order. Within a step the order inside each kind of input is
  // kept, but not the order between kinds.
  for (const auto& [step, f] : frames) {
    for (const auto& t : f.touches)
      out << step << " touch " << t.fingerId << " " << PhaseName(t.phase) << " " << t.position.x << " " << t.position.y << "\n";
    for (Key k : f.keysDown) out << step << " key " << KeyName(k) << "\n";
    for (Nav n : f.nav) out << step << " nav " << NavName(n) << "\n";
    if (f.pad) out << step << " pad\n";
    if (f.focusLost) out << step << " focus-lost\n";
    if (f.quit) out << step << " quit\n";
  }
  return out.str();
}

InputLog InputLog::Parse(const std::string& text, const std::string& file) {
  InputLog log;
  std::istringstream in(text);
  std::string line;
  int n = 0, stepsLine = 0;
  // Holds n by reference, so it names the line being read. It always throws, and the code after
  // each call relies on that.
  auto fail = [&](const std::string& why) { throw DataError(file + ": line " + std::to_string(n) + ": " + why); };
  // A whole number of steps from 1, digits only: "-1" must not wrap round to 2^64 - 1.
  auto stepNumber = [&](const std::string& word) -> std::uint64_t {
    const bool digits = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    // Only picks the wording of the error: "-5" is told the range, "abc" that a number belongs
    // there.
    const bool numberLike = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+');
    if (!digits) fail(numberLike ? "expected a step number from 1, got \"" + word + "\"" : "expected a step number, got \"" + word + "\"");
    std::uint64_t v = 0;
    try {
      // Only digits reach this call, so too large a value, such as 99999999999999999999, is the
      // one thing it can throw for.
      v = std::stoull(word);
    } catch (const std::out_of_range&) {
      fail("step number \"" + word + "\" is too large");
    }
    if (v == 0) fail("expected a step number from 1, got \"" + word + "\"");
    // A log's length obeys the cap --steps does: a run of 10^18 steps would never end.
    if (v > kMaxSteps) fail("step " + word + " is past the longest run, " + std::to_string(kMaxSteps) + " steps");
    return v;
  };
  // Nothing may follow an entry: a stray word means the line is not what it seems.
  auto end = [&](std::istringstream& ls) {
    std::string extra;
    if (ls >> extra) fail("unexpected \"" + extra + "\" at the end of the line");
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so errors give the line an editor shows.
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string first;
    ls >> first;
    if (n == 1) {
      int version = 0;
      if (first != "gravelock-input" || !(ls >> version) || version != 1) fail("expected \"gravelock-input 1\"");
      // Catches "gravelock-input 1x" too: the version reads as 1 and the "x" is left over.
      end(ls);
      continue;
    }
    if (first.empty()) continue;  // a line of spaces
    if (first == "screen") {
      if (!(ls >> log.screenWidth >> log.screenHeight) || log.screenWidth <= 0 || log.screenHeight <= 0)
        fail("expected \"screen WIDTH HEIGHT\"");
      end(ls);
      continue;
    }
    if (first == "steps") {
      std::string count;
      // Read as a word, not a number: a missing count leaves it empty, and stepNumber refuses
      // that.
      ls >> count;
      log.steps = stepNumber(count);
      stepsLine = n;
      end(ls);
      continue;
    }
    std::uint64_t step = stepNumber(first);
    std::string what;
    ls >> what;
    // Makes the frame on first use, so "12 touch ..." and "12 key S" fill the same one, and lines
    // may come in any step order.
    InputFrame& f = log.frames[step];
    if (what == "touch") {
      Touch t;
      std::string phase;
      if (!(ls >> t.fingerId >> phase >> t.position.x >> t.position.y)) fail("expected \"touch FINGER PHASE X Y\"");
      const auto known = Named(kPhases, PhaseName, phase);
      if (!known) fail("unknown touch phase \"" + phase + "\"");
      t.phase = *known;
      f.touches.push_back(t);
    } else if (what == "key") {
      std::string name;
      ls >> name;
      const auto known = Named(kKeys, KeyName, name);
      if (!known) fail("unknown key \"" + name + "\"");
      f.keysDown.push_back(*known);
    } else if (what == "nav") {
      std::string name;
      ls >> name;
      const auto known = Named(kNavs, NavName, name);
      if (!known) fail("unknown move \"" + name + "\" (up, down, left, right, press or back)");
      f.nav.push_back(*known);
    } else if (what == "pad") {
      f.pad = true;
    } else if (what == "focus-lost") {
      f.focusLost = true;
    } else if (what == "quit") {
      f.quit = true;
    } else {
      fail("expected touch, key, nav, pad, focus-lost or quit, got \"" + what + "\"");
    }
    end(ls);
  }
  if (n == 0) throw DataError(file + ": empty input log");
  if (log.steps && !log.frames.empty() && log.frames.rbegin()->first > log.steps) {
    n = stepsLine;
    fail("the run ends at step " + std::to_string(log.steps) + " but there is input at step " +
         std::to_string(log.frames.rbegin()->first));
  }
  return log;
}

InputLog InputLog::Load(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw DataError(path + ": is a folder, not an input log");
  // Only a plain file: /dev/zero or a pipe would be read for ever.
  const auto kind = std::filesystem::status(path, ec).type();
  // A missing path passes here so that the failed open below reports it as unreadable.
  if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found)
    throw DataError(path + ": is not a plain file, not an input log");
  std::ifstream in(path);
  if (!in) throw DataError(path + ": cannot read the input log");
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

void InputLog::Save(const std::string& path) const {
  // WriteOutputFile returns an empty string on success, else a reason that already names the path.
  if (std::string error = WriteOutputFile(path, OutputKind::kInputLog, Write()); !error.empty()) throw DataError(error);
}

}  // namespace gl
