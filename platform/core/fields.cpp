/*
 * Turns values of a JSON document into typed field values, with checks, and turns live values back
 * into JSON. Parsing has two stages: a Parse reads and checks the value at once, throwing
 * DataError on bad input, and returns a setter that holds the finished result and writes it to a
 * member later, when the objects exist. Links between objects therefore travel as node indexes
 * until the setter is given the node array. The type registry kept here supplies the field and
 * operation tables, which the required-field check and the calls by name then search.
 */
#include "platform/core/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gl {

namespace codec_detail {
// List and record readers catch this error and throw it again with their own prefix, so a nested
// message grows from the inside out, as in "entry 2: expected a number, got text".
void Fail(const std::string& message) { throw DataError(message); }

Json ShortFloat(float v) {
  // JSON has no NaN or infinity, so these become null.
  if (!std::isfinite(v)) return nullptr;
  char text[32];
  // Nine significant digits are enough to bring back any float exactly, so the loop ends with a
  // match at the latest there. 0.97f already matches at six digits, as "0.97".
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(text, nullptr) == v) break;
  }
  // The text is read as a double, not taken from `v`: widening the float would put 0.9700000286 in
  // the dump again.
  return std::strtod(text, nullptr);
}

std::string TypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number with a fraction";
    // Both signed and unsigned whole numbers land here. The fraction case goes by how the number
    // is stored, so 2.0 counts as one too.
    default: return "a number";
  }
}

// Runs before the field's own parser (see FieldBuilder::Range). Both ends are allowed, and an
// empty list passes.
void CheckRange(const Json& j, double lo, double hi) {
  if (j.is_array()) {
    for (const Json& e : j) CheckRange(e, lo, hi);
    return;
  }
  if (!j.is_number()) return;  // the field's own reader names the wrong type
  const double d = j.get<double>();
  if (d >= lo && d <= hi) return;  // NaN fails both
  char text[96];
  std::snprintf(text, sizeof text, "must lie between %g and %g, got %g", lo, hi, d);
  Fail(text);
}

void CheckOnePerEntry(const Json& j, AssetSource& assets, const std::string& table) {
  const auto doc = assets.TableDocument(table);
  if (!doc || !doc->is_object() || !doc->contains(table) || !(*doc)[table].is_array()) return;  // the table's own reader says why
  const std::size_t want = (*doc)[table].size();
  // size() is 1 for a lone number or text and 0 for null, so the count means something only for a
  // list; OnePerEntryOf checks that before calling.
  if (j.size() == want) return;
  Fail("needs " + std::to_string(want) + " entries, has " + std::to_string(j.size()) + " (one for each entry of tables/" +
       table + ".json)");
}

float ReadFloat(const Json& j) {
  if (!j.is_number()) Fail("expected a number, got " + TypeName(j));
  const double d = j.get<double>();
  char text[40];
  std::snprintf(text, sizeof text, "%g", d);
  if (!std::isfinite(d)) Fail(std::string("expected a finite number, got ") + text);
  // 1e39 is finite as a double and passes the check above, yet no float can hold it, so the size
  // must be tested before the cast.
  if (std::fabs(d) > FLT_MAX) Fail(std::string("the number ") + text + " is too big (at most 3.4e38 either way)");
  return static_cast<float>(d);
}

int ReadInt(const Json& j) {
  if (!j.is_number_integer()) Fail("expected a whole number, got " + TypeName(j));
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Unsigned values need their own branch: read as int64, 18446744073709551615 would turn into -1
  // and pass the range test below.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) Fail("the whole number " + std::to_string(u) + " is too big (at most " + std::to_string(hi) + ")");
    return static_cast<int>(u);
  }
  const auto v = j.get<std::int64_t>();
  if (v < lo || v > hi)
    Fail("the whole number " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return static_cast<int>(v);
}
}  // namespace codec_detail

void CheckAssetName(std::string_view name, const char* what) {
  // Only the message uses this shortened copy; the checks look at the whole name.
  const std::string shown = name.size() > 60 ? std::string(name.substr(0, 60)) + "..." : std::string(name);
  auto refuse = [&](const std::string& why) {
    // Control characters and stray bytes would garble the message itself: show them as "?".
    std::string clean = shown;
    // Each byte outside printable ASCII is replaced, so a multi-byte character cut in half at 60
    // bytes leaves no broken text either.
    for (char& c : clean)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    codec_detail::Fail("\"" + clean + "\" is not a valid " + what + " name: " + why);
  };
  // Must come first: refuse() throws, and front() and back() below are undefined on an empty name.
  if (name.empty()) refuse("it is empty");
  if (name.size() > limits::kNameLength)
    refuse("it has " + std::to_string(name.size()) + " characters, at most " + std::to_string(limits::kNameLength) + " are allowed");
  if (name.front() == '/') refuse("it starts with \"/\" (names are relative to the asset folder)");
  // Refuses two dots in a row anywhere, "a..b" included. The loop below would refuse a dot as
  // well, but with a less telling message.
  if (name.find("..") != std::string_view::npos) refuse("\"..\" would leave the asset folder");
  if (name.back() == '/' || name.find("//") != std::string_view::npos) refuse("it has an empty folder name");
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // isalnum follows the C locale and may accept accented letters above 0x7f; the second test
    // keeps names to ASCII. The cast to unsigned char matters because a negative argument is
    // undefined.
    if (std::isalnum(u) && u < 0x80) continue;
    if (c == '_' || c == '-' || c == '/') continue;
    if (c == '\\') refuse("\"\\\" is not a folder separator here; use \"/\"");
    if (u < 0x20 || u == 0x7f) refuse("it holds a control character");
    refuse("only letters, digits, \"_\", \"-\" and \"/\" between folders are allowed");
  }
}

using codec_detail::Fail;
using codec_detail::TypeName;
using codec_detail::ReadFloat;

namespace {
// Reads a list of `lo` to `hi` numbers, both included, so callers may index the first `lo` results
// without checking.
std::vector<float> Numbers(const Json& j, std::size_t lo, std::size_t hi, const char* what) {
  if (!j.is_array() || j.size() < lo || j.size() > hi)
    Fail(std::string("expected ") + what + ", got " + TypeName(j));
  std::vector<float> out;
  for (auto& e : j) {
    if (!e.is_number()) Fail(std::string("expected ") + what + ", got a list holding " + TypeName(e));
    out.push_back(ReadFloat(e));
  }
  return out;
}

// The name of an asset, which stays inside the asset folder: `kind` is the word
// of CheckAssetName's message ("picture").
const std::string& NameOf(const Json& j, const char* what, const char* kind) {
  // The returned reference points into `j` and is good only as long as that document value is.
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    Fail(std::string("expected the name of ") + what + ", got " + TypeName(j));
  CheckAssetName(j.get_ref<const std::string&>(), kind);
  return j.get_ref<const std::string&>();
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

MemberSetter<Vec2> Codec<Vec2>::Parse(const Json& j, FieldContext&) {
  auto n = Numbers(j, 2, 2, "[x, y]");
  Vec2 v{n[0], n[1]};
  return [v](Vec2& m, Object* const*) { m = v; };
}

MemberSetter<Vec3> Codec<Vec3>::Parse(const Json& j, FieldContext&) {
  auto n = Numbers(j, 2, 3, "[x, y, z]");
  // Two numbers are enough: [3, 4] gives (3, 4, 0).
  Vec3 v{n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
  return [v](Vec3& m, Object* const*) { m = v; };
}

MemberSetter<Color> Codec<Color>::Parse(const Json& j, FieldContext&) {
  if (!j.is_string()) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + TypeName(j));
  const auto& s = j.get_ref<const std::string&>();
  // The length is settled here, so the pair loop below cannot index past the end.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
  // Alpha starts opaque and is overwritten only by the nine-character form.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  // Seven characters make three pairs, nine make four. In "#ff8000", k = 1 reads characters 3 and
  // 4, "80", which gives 8 * 16 + 0 = 128.
  for (std::size_t k = 0; k < (s.size() - 1) / 2; ++k) {
    int hi = Hex(s[1 + 2 * k]), lo = Hex(s[2 + 2 * k]);
    if (hi < 0 || lo < 0) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    parts[k] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  Color c{parts[0], parts[1], parts[2], parts[3]};
  return [c](Color& m, Object* const*) { m = c; };
}

MemberSetter<Sprite> Codec<Sprite>::Parse(const Json& j, FieldContext& ctx) {
  if (j.is_null()) return [](Sprite& m, Object* const*) { m = {}; };
  const auto& name = NameOf(j, "a picture", "picture");
  // Without an asset source the name is kept unchecked, since the field needs nothing but the
  // name.
  if (ctx.assets && !ctx.assets->HasPicture(name)) Fail("no picture \"" + name + "\" (assets/art/" + name + ".svg)");
  Sprite s{name};
  return [s](Sprite& m, Object* const*) { m = s; };
}

MemberSetter<Sound> Codec<Sound>::Parse(const Json& j, FieldContext& ctx) {
  // Null is not accepted here, unlike for a picture: NameOf refuses it.
  const auto& name = NameOf(j, "a sound", "sound");
  if (ctx.assets && !ctx.assets->HasSound(name)) Fail("no sound \"" + name + "\" in the sound list (assets/audio/sounds.json)");
  Sound s{name};
  return [s](Sound& m, Object* const*) { m = s; };
}

MemberSetter<TemplateRef> Codec<TemplateRef>::Parse(const Json& j, FieldContext& ctx) {
  if (j.is_null()) return [](TemplateRef& m, Object* const*) { m = nullptr; };
  const auto& name = NameOf(j, "an object template", "template");
  // The field holds the template itself rather than its name, so a missing source is an error
  // here, not a skipped check.
  if (!ctx.assets) Fail("no template source to find \"" + name + "\"");
  TemplateRef t = ctx.assets->Template(name);
  // A template made at run time gets no overrides, so it must be whole by itself.
  CheckRequired(*t);
  return [t](TemplateRef& m, Object* const*) { m = t; };
}

MemberSetter<ControllerRef> Codec<ControllerRef>::Parse(const Json& j, FieldContext& ctx) {
  if (j.is_null()) return [](ControllerRef& m, Object* const*) { m = nullptr; };
  const auto& name = NameOf(j, "an animation", "animation");
  if (!ctx.assets) Fail("no animation source to find \"" + name + "\"");
  ControllerRef c = ctx.assets->Controller(name);
  return [c](ControllerRef& m, Object* const*) { m = c; };
}

MemberSetter<ClipRef> Codec<ClipRef>::Parse(const Json& j, FieldContext& ctx) {
  if (j.is_null()) return [](ClipRef& m, Object* const*) { m = nullptr; };
  const auto& name = NameOf(j, "a clip", "clip");
  if (!ctx.assets) Fail("no clip source to find \"" + name + "\"");
  ClipRef c = ctx.assets->ClipDocument(name);
  return [c](ClipRef& m, Object* const*) { m = c; };
}

Json Codec<Color>::Dump(const Color& m) {
  // Ten bytes hold "#", eight digits and the ending zero. Alpha is always written, so "#ff8000"
  // comes back as "#ff8000ff", which Parse also reads.
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", m.r, m.g, m.b, m.a);
  return text;
}

Json Codec<TemplateRef>::Dump(const TemplateRef& m) { return m ? Json(m->name) : Json(); }

Json DumpObjectPath(const Object* object) {
  if (!object) return nullptr;
  std::string path = object->name();
  // Climbs to the root, putting each parent's name in front, so the root's own name is part of the
  // path.
  for (const Object* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

int ParseObjectPath(const Json& j, FieldContext& ctx) {
  // -1 stands for "no object"; the setters of the Ref codecs turn a negative index into a null
  // reference.
  if (j.is_null()) return -1;
  if (!j.is_string()) Fail("expected an object path, got " + TypeName(j));
  return ctx.findObject(j.get_ref<const std::string&>());
}

// The result points into `fields`, so adding a field can invalidate it. CheckRequired compares
// such addresses, not names.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// A name registered again replaces the earlier entry and takes over its slot; a new name gets the
// next one. With three types held, a fourth gets slot 3, while repeating the second keeps slot 1.
// Replacing destroys the old TypeInfo, so pointers to it or to its fields end there.
void TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
  auto it = std::find_if(types_.begin(), types_.end(), [&](const auto& t) { return t->name == info->name; });
  info->slot = static_cast<std::size_t>(it - types_.begin());
  // Taken before the move empties `info`; the TypeInfo itself stays at the same address.
  const TypeInfo* kept = info.get();
  if (it != types_.end()) {
    // The new entry may have another C++ type, so the old key has to go while the old entry can
    // still be read; otherwise the map would keep a pointer to a destroyed TypeInfo.
    byType_.erase((*it)->type);
    *it = std::move(info);
  } else {
    types_.push_back(std::move(info));
  }
  byType_[kept->type] = kept;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void CheckRequired(const ObjectTemplate& tree) {
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    for (const BehaviourSpec& bs : tree.nodes[i].behaviours) {
      for (const FieldInfo& f : bs.type->fields) {
        // `set` lists the fields the document gave, as addresses in the type's own field table.
        if (!f.required || std::find(bs.set.begin(), bs.set.end(), &f) != bs.set.end()) continue;
        std::string path = tree.nodes[i].name;
        // Follows parent indexes until a negative one marks the root, building the path for the
        // message.
        for (int p = tree.nodes[i].parent; p >= 0; p = tree.nodes[static_cast<std::size_t>(p)].parent)
          path = tree.nodes[static_cast<std::size_t>(p)].name + "/" + path;
        Fail(tree.name + ": object \"" + path + "\" > " + bs.type->name + "." + f.name +
             ": required, and not set (the behaviour cannot work without it)");
      }
    }
  }
}

bool CallOperation(Object& object, std::string_view name) {
  bool found = false;
  // Index loop: an operation may add behaviours to the object.
  for (std::size_t i = 0; i < object.behaviours().size(); ++i) {
    // A plain pointer to the behaviour, because the list may move its entries when it grows during
    // the call.
    Behaviour* b = object.behaviours()[i].get();
    // A behaviour of no registered type has no operation table to search.
    if (!b->type()) continue;
    if (auto* op = b->type()->FindOperation(name)) {
      op->call(*b);
      found = true;
    }
  }
  return found;
}

}  // namespace gl
