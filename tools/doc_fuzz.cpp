// A seeded mutator of the shipped documents, and the judge of what the game
// does with each: every mutated document (scenes, templates, animations, the
// item table, the contact layers, the sound list) stands in for its file over
// the real asset folder; a document that loads is played headless by the bot
// for a few hundred steps, and a sound list is synthesised as --audio-out and
// the window do. Some cases change the file itself instead of its text: a link
// that loops or leads nowhere, a folder, a file no one may read, /dev/zero, a
// pipe, in a copy of the asset folder made of links. A case either is refused
// with a message that names its file and a field or key, or runs; a crash or a
// hang is a fault, and its input is kept so it can be replayed.
//
//   doc_fuzz [--seed N] [--count N] [--steps N] [--jobs N] [--timeout S] [--keep DIR] [--assets DIR]
//   doc_fuzz --case I [--seed N]            one case of a seed, in this process
//   doc_fuzz --replay FILE --doc REL        a kept input standing in for REL, in this process
//
// Easy to break: each case runs in a child of its own, so a crash is counted
// and the run goes on; the child must never write to the shared output, only to
// its pipe and its own log, or a crash mid-line garbles the figures.
// GCC 12 warns at -O2 of overlapping copies inside std::string's operator+
// that cannot happen (its bug 105651, mended in GCC 13); before any include,
// so that the library code the warning points into is covered too.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "game/registry.h"
#include "platform/audio/audio.h"
#include "platform/audio/mix_recorder.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"
#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Rng = std::mt19937_64;

struct Options {
  std::uint64_t seed = 1;
  int count = 1000;
  int steps = 300;
  int jobs = 2;
  double timeout = 5;
  std::string keep;
  std::string assets = GRAVELOCK_ASSETS;
  std::optional<int> single;  // --case
  std::string replay, doc;    // --replay FILE --doc REL
};

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "doc_fuzz: " << why << "\n"
            << "usage: doc_fuzz [--seed N] [--count N] [--steps N] [--jobs N] [--timeout S] [--keep DIR] [--assets DIR]\n"
            << "       doc_fuzz --case I [--seed N] [--steps N]\n"
            << "       doc_fuzz --replay FILE --doc scenes/run.json [--steps N]\n";
  std::exit(2);
}

long long Whole(const std::string& flag, const std::string& v, long long lo, long long hi) {
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (v.empty() || *end || errno || n < lo || n > hi)
    Usage(flag + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" + v + "\"");
  return n;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--seed") o.seed = static_cast<std::uint64_t>(Whole(a, value(), 0, 1LL << 62));
    else if (a == "--count") o.count = static_cast<int>(Whole(a, value(), 1, 100000000));
    else if (a == "--steps") o.steps = static_cast<int>(Whole(a, value(), 0, 1000000));
    else if (a == "--jobs") o.jobs = static_cast<int>(Whole(a, value(), 1, 64));
    else if (a == "--timeout") o.timeout = static_cast<double>(Whole(a, value(), 1, 3600));
    else if (a == "--keep") o.keep = value();
    else if (a == "--assets") o.assets = value();
    else if (a == "--case") o.single = static_cast<int>(Whole(a, value(), 0, 100000000));
    else if (a == "--replay") o.replay = value();
    else if (a == "--doc") o.doc = value();
    else if (a == "--help" || a == "-h") Usage("the shipped documents, mutated");
    else Usage("unknown flag \"" + a + "\"");
  }
  if (o.replay.empty() != o.doc.empty()) Usage("--replay and --doc go together");
  return o;
}

// ---- The documents and their mutations ----

struct Document {
  std::string rel;  // "templates/block_painted.json"
  std::string text;
  int weight = 1;
  Json tree;  // parsed once; each case mutates a copy
};

constexpr const char* kSoundList = "audio/sounds.json";

std::vector<Document> ShippedDocuments(const std::string& assets) {
  std::vector<std::string> rels = {"contact_layers.json", kSoundList};
  for (const char* folder : {"scenes", "templates", "animations", "tables"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fs::path(assets) / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().extension() == ".json") rels.push_back(fs::relative(it->path(), assets).generic_string());
  }
  std::vector<Document> docs;
  for (const std::string& rel : rels) {
    const fs::path file = fs::path(assets) / rel;
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream ss;
    ss << in.rdbuf();
    Document d{rel, ss.str(), 1, Json()};
    try {
      d.tree = Json::parse(d.text);
    } catch (const Json::exception& e) {
      std::cerr << "doc_fuzz: " << file.string() << " does not parse, left out: " << e.what() << "\n";
      continue;
    }
    // Where most fields are: the run scene, the sound list, the menu and the item table.
    d.weight = d.rel == "scenes/run.json" ? 12 : d.rel == kSoundList ? 8 : d.rel == "scenes/menu.json" ? 3 : d.rel.rfind("tables/", 0) == 0 ? 3 : 1;
    docs.push_back(std::move(d));
  }
  std::sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.rel < b.rel; });
  return docs;
}

template <class T>
const T& Pick(Rng& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}
int Below(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// A place in a document: the value, and how its parent holds it.
struct Place {
  Json* value;
  Json* parent;  // null for the root
  std::string key;
  std::size_t index = 0;
};

void Places(Json& j, Json* parent, const std::string& key, std::size_t index, std::vector<Place>& out) {
  out.push_back({&j, parent, key, index});
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) Places(*it, &j, it.key(), 0, out);
  else if (j.is_array())
    for (std::size_t i = 0; i < j.size(); ++i) Places(j[i], &j, "", i, out);
}

const std::vector<double> kHuge = {3.4e38, -3.4e38, 3.4028234e38, 1e38, -1e38, 1e30, 1e20, 1e10, 2147483647.0,
                                   2147483648.0, -2147483649.0, 4294967296.0, 9.3e18, 1e39, 1e300, -1e300};
const std::vector<double> kTiny = {1e-30, 1e-45, 0.0, -0.0, 1e-7, -1e-30};
const std::vector<std::string> kNames = {
    "missing_thing", "characters/nobody", "hud/nope", "../../outside", "/etc/passwd", "..\\..\\outside", "a\\b",
    std::string("x\0y", 3), "\a\b\x1b", std::string(300, 'a'), std::string(129, 'b'), "", "characters/../../../etc/passwd",
    "a//b", "trailing/", " spaced ", "\xff\xfe", "caf\xc3\xa9"};

// One change to the parsed document; returns what it did, for the kept input's notes.
std::string MutateTree(Json& doc, Rng& rng, const std::vector<Document>& all) {
  std::vector<Place> places;
  Places(doc, nullptr, "", 0, places);
  Place p = places[static_cast<std::size_t>(Below(rng, static_cast<int>(places.size())))];
  Json& v = *p.value;
  switch (Below(rng, 13)) {
    case 0:  // delete a key or an entry
      if (!p.parent) return "none";
      if (p.parent->is_object()) p.parent->erase(p.key);
      else p.parent->erase(p.index);
      return "delete";
    case 1: {  // another type
      const std::vector<Json> kinds = {nullptr, true, "text", 0, -1, 1.5, Json::array(), Json::object(), Json::array({1, 2}),
                                       Json::object({{"x", 1}})};
      v = Pick(rng, kinds);
      return "type";
    }
    case 2:
      v = Pick(rng, kHuge);
      return "huge number";
    case 3:
      v = v.is_number() ? Json(-v.get<double>()) : Json(-1e6);
      return "negative";
    case 4:
      v = Pick(rng, kTiny);
      return "tiny number";
    case 5:
      v = Json::array();
      return "empty list";
    case 6: {  // a huge list: copies of an entry
      if (!v.is_array() || v.empty()) return "none";
      const std::vector<int> sizes = {50, 200, 1000, 4096, 4097, 20000};
      Json e = v[static_cast<std::size_t>(Below(rng, static_cast<int>(v.size())))];
      // At most about 6 MB of copies: past the document limit, and no more than the fuzzer needs to hold.
      const std::size_t each = e.dump(-1, ' ', false, Json::error_handler_t::replace).size() + 1;
      const int n = std::min(Pick(rng, sizes), static_cast<int>(6 * 1024 * 1024 / each) + 1);
      for (int i = static_cast<int>(v.size()); i < n; ++i) v.push_back(e);
      return "huge list";
    }
    case 7: {  // deep nesting: in lists, or as children of an object
      const std::vector<int> depths = {10, 63, 65, 100, 300, 3000};
      const int n = Pick(rng, depths);
      if (v.is_object() && v.contains("name")) {
        Json leaf = v;
        leaf.erase("children");
        Json chain = leaf;
        for (int i = 0; i < n; ++i) {
          Json up = leaf;
          up["children"] = Json::array();
          up["children"].push_back(std::move(chain));
          chain = std::move(up);
        }
        v = std::move(chain);
        return "deep children";
      }
      for (int i = 0; i < n; ++i) {
        Json up = Json::array();
        up.push_back(std::move(v));  // moved, not copied: an initializer list would copy the whole subtree each level
        v = std::move(up);
      }
      return "deep lists";
    }
    case 8:  // a reference to something missing, outside, or not a name at all
      if (!v.is_string()) return "none";
      v = Pick(rng, kNames);
      return "bad name";
    case 9: {  // a name from another document: a template, animation or picture that exists, used where it does not fit
      const Document& other = Pick(rng, all);
      std::string name = other.rel.substr(other.rel.find('/') + 1);
      name = name.substr(0, name.size() - 5);
      if (v.is_string()) v = name;
      return "other name";
    }
    case 10:  // an unknown key
      if (!v.is_object()) return "none";
      v["zzUnknown"] = 1;
      return "unknown key";
    case 11:  // a second copy of an entry (two objects of one name, two states of one name)
      if (!p.parent || !p.parent->is_array()) return "none";
      p.parent->insert(p.parent->begin() + static_cast<std::ptrdiff_t>(p.index), v);
      return "duplicate";
    default: {  // a value of this document moved somewhere else in it
      Json other = *places[static_cast<std::size_t>(Below(rng, static_cast<int>(places.size())))].value;
      v = std::move(other);
      return "moved value";
    }
  }
}

// Changes to the text itself: things a parsed document cannot hold.
std::string MutateText(std::string& text, Rng& rng) {
  if (text.empty()) return "none";
  auto at = [&] { return static_cast<std::size_t>(Below(rng, static_cast<int>(text.size()))); };
  switch (Below(rng, 6)) {
    case 0:
      text.resize(at());
      return "truncated";
    case 1: {  // invalid UTF-8 inside a string
      auto q = text.find('"', at());
      if (q == std::string::npos) q = text.find('"');
      if (q == std::string::npos) return "none";
      const std::vector<std::string> bad = {"\xff", "\xc3\x28", "\xe2\x82", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"};
      text.insert(q + 1, Pick(rng, bad));
      return "invalid utf-8";
    }
    case 2: {  // a number a double cannot hold
      std::size_t i = at();
      while (i < text.size() && !(std::isdigit(static_cast<unsigned char>(text[i])) && i > 0 && !std::isalnum(static_cast<unsigned char>(text[i - 1]))))
        ++i;
      if (i >= text.size()) return "none";
      std::size_t end = i;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
      const std::vector<std::string> big = {"1e400", "-1e400", "1e999999", "123456789012345678901234567890"};
      text.replace(i, end - i, Pick(rng, big));
      return "overflowing number";
    }
    case 3: {  // one byte changed to a character that means something to JSON
      const char kinds[] = "{}[]\",:0-e\\ \n\t\x01";
      text[at()] = kinds[Below(rng, static_cast<int>(sizeof kinds - 1))];
      return "byte";
    }
    case 4:
      text = std::string(static_cast<std::size_t>(Pick(rng, std::vector<int>{300, 100000, 1000000})), '[') + text;
      return "open brackets";
    default:
      text.insert(at(), text.substr(at(), static_cast<std::size_t>(Below(rng, 200))));
      return "spliced text";
  }
}

// What a case may put at a document's path instead of the document.
const std::vector<std::string> kFileKinds = {"link loop", "dangling link", "folder", "mode 000", "/dev/zero", "pipe"};

struct Mutant {
  std::string rel, text, what;
  std::string fileKind;  // one of kFileKinds, or "" when the text is what changed
};

Mutant MakeCase(const Options& o, const std::vector<Document>& docs, int index) {
  Rng rng(o.seed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(index) * 0xbf58476d1ce4e5b9ULL + 1);
  int total = 0;
  for (auto& d : docs) total += d.weight;
  int pick = Below(rng, total);
  const Document* d = &docs.front();
  for (auto& c : docs)
    if ((pick -= c.weight) < 0) {
      d = &c;
      break;
    }
  Mutant m{d->rel, d->text, "", ""};
  // One case in six changes the file, not its text.
  if (Below(rng, 6) == 0) {
    m.fileKind = Pick(rng, kFileKinds);
    m.what = "file: " + m.fileKind;
    return m;
  }
  // Names with stray bytes go into the tree; the dump marks them rather than refusing.
  // Compact: indenting a tree nested thousands deep would write gigabytes of spaces.
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  const int changes = 1 + Below(rng, 3);
  Json tree = d->tree;
  bool textChanged = false;
  for (int i = 0; i < changes; ++i) {
    if (Below(rng, 5) == 0) {
      if (!textChanged) m.text = dump(tree);
      m.what += (m.what.empty() ? "" : ", ") + MutateText(m.text, rng);
      textChanged = true;
    } else if (!textChanged) {
      const std::string what = MutateTree(tree, rng, docs);
      m.what += (m.what.empty() ? "" : ", ") + what;
      // A tree grown by thousands of nodes is mutated no further: walking it again costs more than it finds.
      if (what == "huge list" || what.rfind("deep", 0) == 0) break;
    }
  }
  if (!textChanged) m.text = dump(tree);
  return m;
}

// ---- One case, played ----

enum class Outcome { Rejected, Ran };

struct Result {
  Outcome outcome = Outcome::Ran;
  std::string message;
};

// A copy of the asset folder in `at` made of links to the real one, but for
// the path of `rel`, where the case's odd file goes. Folders on the way are
// real folders, so the odd file replaces nothing of the real folder.
void OddAssetFolder(const fs::path& real, const fs::path& at, const std::string& rel, const std::string& kind) {
  fs::path from = real, to = at;
  fs::create_directories(to);
  const fs::path relPath(rel);
  for (auto part = relPath.begin(); part != relPath.end(); ++part) {
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != *part) fs::create_symlink(entry.path(), to / entry.path().filename());
    from /= *part;
    to /= *part;
    if (std::next(part) != relPath.end()) fs::create_directory(to);
  }
  if (kind == "link loop") fs::create_symlink(to, to);
  else if (kind == "dangling link") fs::create_symlink(at / "nowhere.json", to);
  else if (kind == "folder") fs::create_directory(to);
  else if (kind == "/dev/zero") fs::create_symlink("/dev/zero", to);
  else if (kind == "pipe") ::mkfifo(to.c_str(), 0600);
  else {  // mode 000: a copy no one but root may read
    fs::copy_file(from, to);
    fs::permissions(to, fs::perms::none);
  }
}

Result Play(const Options& o, const Mutant& m, std::uint64_t seed, const fs::path& work) {
  gl::TypeRegistry registry;
  game::RegisterBehaviours(registry);
  gl::MemoryStore store;
  gl::MemoryLog log;
  gl::RecordingUrlOpener urls;
  gl::RecordingAudioDevice silent;
  gl::Services services;
  services.store = &store;
  services.log = &log;
  services.url = &urls;
  services.audio = &silent;
  gl::EngineOptions eo;
  eo.assets = o.assets;
  eo.buildScenes = game::BuildScenes();
  eo.seed = seed;
  Result r;
  // Messages name the real folder, as the game run on that folder would.
  auto refused = [&](std::string message) {
    const std::string odd = (work / "assets").string(), real = fs::path(o.assets).string();
    if (!m.fileKind.empty() && message.rfind(odd, 0) == 0) message = real + message.substr(odd.size());
    r.outcome = Outcome::Rejected;
    r.message = message;
    return r;
  };
  if (!m.fileKind.empty()) {
    std::error_code ec;
    fs::remove_all(work / "assets", ec);
    OddAssetFolder(o.assets, work / "assets", m.rel, m.fileKind);
    eo.assets = work / "assets";
  }
  // The sound list is synthesised as the window and --audio-out do, before the scene loads.
  std::optional<gl::MixRecorder> mix;
  if (m.rel == kSoundList) {
    try {
      const fs::path list = eo.assets / kSoundList;
      mix.emplace(m.fileKind.empty() ? gl::SynthesiseText(m.text, list.string()) : gl::SynthesiseFile(list));
    } catch (const gl::DataError& e) {
      return refused(e.what());
    }
    services.audio = &*mix;
  }
  gl::Engine engine(registry, services, eo);
  if (m.fileKind.empty()) engine.assets().AddDocument(m.rel, m.text);
  // Most cases load the scene the document belongs to; some go through the
  // menu and press Play, the way a player meets a broken run scene.
  const bool menuDoc = m.rel == "scenes/menu.json";
  const bool viaMenu = !menuDoc && seed % 4 == 0;
  std::string error = engine.LoadScene(menuDoc || viaMenu ? 0 : 1);
  if (error.empty() && viaMenu) {
    engine.scene().LoadScene(1);
    engine.Step();
    if (engine.scene().buildIndex() != 1) error = log.lines.empty() ? "(the run scene did not load, and nothing said why)" : log.lines.back();
  }
  if (!error.empty()) return refused(error);
  game::Bot bot(seed);
  for (int s = 0; s < o.steps; ++s) {
    engine.Step(bot.Next(engine, static_cast<std::uint64_t>(s)));
    if (mix) mix->Advance(engine.clock().step);
  }
  return r;
}

// A refusal a person can act on: it opens with the file, then says where in it
// (an object, a key, a field, a line) before it says what is wrong; a few
// refusals are of the whole document (its size, its root) and need no place.
bool NamesFileAndField(const std::string& message, const std::string& assets) {
  const std::string root = (fs::path(assets) / "").string();
  if (message.rfind(root, 0) != 0) return false;
  const auto file = message.find(".json: ", root.size());
  if (file == std::string::npos) return false;
  const std::string rest = message.substr(file + 7);
  if (rest.empty()) return false;
  const bool placed = rest.find(": ") != std::string::npos || rest.find('"') != std::string::npos;
  const bool whole = rest.find(" bytes; a document may be at most") != std::string::npos || rest.rfind("expected an object", 0) == 0 ||
                     rest.rfind("cannot read the file", 0) == 0 ||
                     rest.find(" objects (template copies included), the most a document may hold") != std::string::npos;
  return placed || whole;
}

// ---- The parent: children, the watchdog, the figures ----

struct Running {
  int index;
  int pipe;
  std::chrono::steady_clock::time_point start;
  Mutant mutant;
  std::string log;
};

std::string ReadAll(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

// A new file in the keep folder; never one that is there already.
std::string KeepFile(const std::string& dir, const std::string& stem, const std::string& text) {
  for (int n = 0; n < 1000; ++n) {
    std::string path = (fs::path(dir) / (stem + (n ? "-" + std::to_string(n) : "") + ".json")).string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) continue;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (ok) return path;
  }
  return {};
}

std::string Flat(const std::string& rel) {
  std::string s = rel.substr(0, rel.size() - 5);
  std::replace(s.begin(), s.end(), '/', '_');
  return s;
}

std::string Summary(const std::string& log) {
  // The sanitizer's one-line verdict, else the last line the child wrote.
  auto s = log.find("SUMMARY: ");
  if (s != std::string::npos) return log.substr(s, log.find('\n', s) - s);
  auto end = log.find_last_not_of('\n');
  if (end == std::string::npos) return "(nothing on stderr)";
  auto start = log.rfind('\n', end);
  return log.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

int RunOne(const Options& o, const Mutant& m, std::uint64_t seed) {
  std::cout << "doc_fuzz: " << m.rel << " (" << m.what << "), " << m.text.size() << " bytes\n" << std::flush;
  char workName[] = "/tmp/doc_fuzz-one-XXXXXX";
  if (!::mkdtemp(workName)) Usage("cannot make a scratch folder in /tmp");
  Result r = Play(o, m, seed, workName);
  std::error_code ec;
  fs::remove_all(workName, ec);
  if (r.outcome == Outcome::Rejected) {
    bool named = NamesFileAndField(r.message, o.assets);
    std::cout << (named ? "rejected: " : "rejected, without naming file and field: ") << r.message << "\n";
    return named ? 0 : 1;
  }
  std::cout << "ran " << o.steps << " steps\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  std::error_code ec;
  if (!fs::is_directory(fs::path(o.assets) / "scenes", ec)) Usage("no scenes folder under the asset folder \"" + o.assets + "\"");
  if (!o.replay.empty()) {
    std::ifstream in(o.replay, std::ios::binary);
    if (!in) Usage("cannot read \"" + o.replay + "\"");
    std::ostringstream ss;
    ss << in.rdbuf();
    return RunOne(o, Mutant{o.doc, ss.str(), "replayed " + o.replay, ""}, o.seed);
  }
  const std::vector<Document> docs = ShippedDocuments(o.assets);
  if (docs.empty()) Usage("no documents under \"" + o.assets + "\"");
  if (o.single) return RunOne(o, MakeCase(o, docs, *o.single), o.seed + static_cast<std::uint64_t>(*o.single));
  // The shipped scenes load as they are, or every mutant is refused for the same old reason and the figures mean nothing.
  for (auto& d : docs) {
    if (d.rel.rfind("scenes/", 0) != 0) continue;
    Options quick = o;
    quick.steps = 0;
    Result r = Play(quick, Mutant{d.rel, d.text, "none", ""}, o.seed, fs::temp_directory_path());
    if (r.outcome == Outcome::Rejected) {
      std::cerr << "doc_fuzz: the shipped " << d.rel << " does not load, so no case can tell anything: " << r.message << "\n";
      return 1;
    }
  }
  // A sound list case makes every sound of its list, which takes its time
  // (seconds under the sanitizers for the shipped list): its watchdog allows
  // what the longest list the game accepts would take at the rate measured
  // here, so only a case that never ends is a hang.
  double soundTimeout = o.timeout;
  {
    const auto t0 = std::chrono::steady_clock::now();
    double heard = 0;
    try {
      for (const auto& [name, sound] : gl::SynthesiseFile(fs::path(o.assets) / kSoundList)) heard += sound.Seconds();
    } catch (const gl::DataError& e) {
      std::cerr << "doc_fuzz: the shipped " << kSoundList << " cannot be made, so no sound case can tell anything: " << e.what() << "\n";
      return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (heard > 0) soundTimeout += 1.5 * took * std::max(1.0, gl::kMostSoundSeconds / heard);
  }
  if (!o.keep.empty()) {
    fs::create_directories(o.keep, ec);
    if (!fs::is_directory(o.keep, ec)) Usage("--keep \"" + o.keep + "\" is not a folder and cannot be made one");
  }
  // The children's stderr goes to files of a folder of our own, removed at the end.
  char scratchName[] = "/tmp/doc_fuzz-XXXXXX";
  if (!::mkdtemp(scratchName)) Usage("cannot make a scratch folder in /tmp");
  const fs::path scratch = scratchName;

  const auto began = std::chrono::steady_clock::now();
  int tried = 0, rejected = 0, badlyNamed = 0, ran = 0, crashed = 0, hung = 0;
  // The same figures for the cases that changed the file, and for those of the sound list.
  struct Tally {
    int tried = 0, rejected = 0, ran = 0, crashed = 0, hung = 0;
  } files, sounds;
  auto tally = [&](const Mutant& m, int Tally::*figure) {
    for (Tally* t : {m.fileKind.empty() ? nullptr : &files, m.rel == kSoundList ? &sounds : nullptr})
      if (t) ++(t->*figure), ++t->tried;
  };
  std::vector<std::string> badExamples, faults;
  std::map<pid_t, Running> running;
  int next = 0;
  auto finish = [&](const Running& c, const std::string& kind) {
    std::ifstream in(c.log, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string line = std::to_string(c.index) + " " + c.mutant.rel + " (" + c.mutant.what + "): " + kind + ": " + Summary(ss.str()) +
                       "\n    again: doc_fuzz --case " + std::to_string(c.index) + " --seed " + std::to_string(o.seed) +
                       " --steps " + std::to_string(o.steps);
    if (!o.keep.empty()) {
      std::string stem = kind + "-s" + std::to_string(o.seed) + "-c" + std::to_string(c.index) + "-" + Flat(c.mutant.rel);
      std::string kept = KeepFile(o.keep, stem, c.mutant.text);
      if (!kept.empty()) {
        std::ofstream(kept.substr(0, kept.size() - 5) + ".log") << "doc: " << c.mutant.rel << "\nmutations: " << c.mutant.what
                                                               << "\nreplay: doc_fuzz --replay " << kept << " --doc " << c.mutant.rel
                                                               << " --steps " << o.steps << " --seed "
                                                               << o.seed + static_cast<std::uint64_t>(c.index) << "\n\n"
                                                               << ss.str();
        line += "\n    kept: " + kept;
      }
    }
    faults.push_back(line);
  };
  while (next < o.count || !running.empty()) {
    while (next < o.count && static_cast<int>(running.size()) < o.jobs) {
      Running c{next, -1, {}, MakeCase(o, docs, next), (scratch / ("job" + std::to_string(next) + ".log")).string()};
      int fds[2];
      if (::pipe(fds) != 0) Usage("cannot make a pipe");
      std::cout.flush();
      pid_t pid = ::fork();
      if (pid < 0) Usage("cannot fork");
      if (pid == 0) {
        ::close(fds[0]);
        int err = ::open(c.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) {
          ::dup2(err, 2);
          ::dup2(err, 1);
          ::close(err);
        }
        Result r = Play(o, c.mutant, o.seed + static_cast<std::uint64_t>(c.index), scratch / ("work" + std::to_string(c.index)));
        std::string out = r.outcome == Outcome::Rejected ? "R" + r.message.substr(0, 4000) : "K";
        ssize_t wrote = ::write(fds[1], out.data(), out.size());
        (void)wrote;
        ::_exit(0);
      }
      ::close(fds[1]);
      c.pipe = fds[0];
      c.start = std::chrono::steady_clock::now();  // the watchdog times the child, not the making of its case
      running.emplace(pid, std::move(c));
      ++next;
      ++tried;
      if (tried % 1000 == 0) std::cerr << "doc_fuzz: " << tried << " of " << o.count << " started\n";
    }
    int status = 0;
    pid_t done = ::waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      auto it = running.find(done);
      if (it == running.end()) continue;
      Running c = std::move(it->second);
      running.erase(it);
      std::string out = ReadAll(c.pipe);
      ::close(c.pipe);
      // A sanitizer told to go on after a report still wrote one: that is a fault too.
      std::ifstream logIn(c.log, std::ios::binary);
      std::string logText((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
      const bool reported = logText.find("runtime error:") != std::string::npos || logText.find("ERROR: AddressSanitizer") != std::string::npos;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty() && !reported) {
        if (out[0] == 'K') {
          ++ran;
          tally(c.mutant, &Tally::ran);
        } else {
          ++rejected;
          tally(c.mutant, &Tally::rejected);
          std::string message = out.substr(1);
          if (!NamesFileAndField(message, o.assets)) {
            ++badlyNamed;
            if (badExamples.size() < 10) badExamples.push_back(c.mutant.rel + " (" + c.mutant.what + "): " + message);
          }
        }
      } else {
        ++crashed;
        tally(c.mutant, &Tally::crashed);
        finish(c, "crash");
      }
      fs::remove(c.log, ec);
      fs::remove_all(scratch / ("work" + std::to_string(c.index)), ec);
      continue;
    }
    // The watchdog: a case past its time is a hang.
    const auto now = std::chrono::steady_clock::now();
    for (auto it = running.begin(); it != running.end();) {
      const double limit = it->second.mutant.rel == kSoundList ? soundTimeout : o.timeout;
      if (std::chrono::duration<double>(now - it->second.start).count() > limit) {
        ::kill(it->first, SIGKILL);
        ::waitpid(it->first, &status, 0);
        ::close(it->second.pipe);
        ++hung;
        tally(it->second.mutant, &Tally::hung);
        finish(it->second, "hang");
        fs::remove(it->second.log, ec);
        fs::remove_all(scratch / ("work" + std::to_string(it->second.index)), ec);
        it = running.erase(it);
      } else {
        ++it;
      }
    }
    ::poll(nullptr, 0, 1);
  }
  fs::remove_all(scratch, ec);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  for (auto& b : badExamples) std::cout << "rejected without naming file and field: " << b << "\n";
  for (auto& f : faults) std::cout << f << "\n";
  std::printf("seed=%llu count=%d steps=%d jobs=%d tried=%d rejected=%d (without file and field: %d) ran=%d crashed=%d hung=%d seconds=%.1f\n",
              static_cast<unsigned long long>(o.seed), o.count, o.steps, o.jobs, tried, rejected, badlyNamed, ran, crashed, hung,
              seconds);
  for (const auto& [name, t] : {std::pair{"file cases", files}, std::pair{"sound list cases", sounds}})
    std::printf("  of them, %s: tried=%d rejected=%d ran=%d crashed=%d hung=%d\n", name, t.tried, t.rejected, t.ran, t.crashed, t.hung);
  std::printf("  a sound list case's time limit: %.1f s (the longest list accepted, at the rate the shipped one was made)\n", soundTimeout);
  return crashed || hung || badlyNamed ? 1 : 0;
}
