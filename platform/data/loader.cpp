/*
 * Turns JSON documents into compiled templates, scenes, controllers and clips, and keeps the
 * results. The cache reads a text within size and nesting limits, parses it and hands it to a
 * compiler or parser, which asks the cache for further templates as it meets them. A tree is laid
 * out first, then its behaviours are read, then the overrides of copies, because field values name
 * objects by path. While a scene loads, the files it reads are stamped, so its result or failure
 * can be reused until a stamp changes.
 */
#include "platform/data/loader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

namespace gl {

namespace {

// Marked as not returning, so a function may end in a catch block that calls it without a return
// value of its own.
[[noreturn]] void Fail(const std::string& m) { throw DataError(m); }

void OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  // A misspelled key is an error here, not silently ignored. The callers have checked that j is an
  // object, since key() throws on the iterators of other values.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
      Fail(where + ": unknown key \"" + it.key() + "\"");
  }
}

// Every number of a document goes through here or a codec: finite, and within a float.
float Number(const Json& j, const std::string& where) {
  try {
    return codec_detail::ReadFloat(j);
  } catch (const DataError& e) {
    Fail(where + ": " + e.what());
  }
}

Vec3 Vector(const Json& j, float z, const std::string& where) {
  // A missing third number takes z, which the caller picks to suit the field: [2, 3] becomes (2,
  // 3, 0) as a position and (2, 3, 1) as a scale.
  if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail(where + ": expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) Fail(where + ": expected [x, y] or [x, y, z]");
  return {Number(j[0], where), Number(j[1], where), j.size() > 2 ? Number(j[2], where) : z};
}

// A list of the document (keys, events, states, ...), bounded in length.
const Json& List(const Json& j, const std::string& where) {
  if (!j.is_array()) Fail(where + ": expected a list");
  if (j.size() > limits::kListEntries)
    Fail(where + ": a list of " + std::to_string(j.size()) + " entries; at most " + std::to_string(limits::kListEntries) +
         " are allowed");
  return j;
}

std::string Text(const Json& j, const std::string& where) {
  if (!j.is_string()) Fail(where + ": expected text, got " + codec_detail::TypeName(j));
  return j.get<std::string>();
}

// The name of a picture, sound or document a document refers to.
std::string AssetName(const Json& j, const char* kind, const std::string& where) {
  std::string name = Text(j, where);
  try {
    CheckAssetName(name, kind);
  } catch (const DataError& e) {
    Fail(where + ": " + e.what());
  }
  return name;
}

// Compiles one document. Object() or Root() lays out the nodes and just notes the behaviours and
// overrides it passes; CheckBounds() then tests the whole tree, Behaviours() reads the noted
// values, and Take() moves the result out. Node i has its path in paths_[i], and a parent stands
// before its children. The notes point into the JSON and file_ is a reference, so the document and
// its file name must outlive the compiler.
class Compiler {
 public:
  Compiler(const std::string& file, const TypeRegistry& registry, AssetSource& assets, bool templateMode)
      : file_(file), registry_(registry), assets_(assets), templateMode_(templateMode) {}

  void Object(const Json& j, int parent, const std::string& where) {
    // Bounded before anything is read: each level recurses, and each object keeps its path.
    if (out_.nodes.size() >= limits::kObjects) Fail(file_ + ": " + TooManyObjects());
    // The parent's depth is tested, not the object's own: a root has depth 0 above it, and the
    // deepest object allowed stands on level kObjectDepth + 1.
    if (Depth(parent) > limits::kObjectDepth) Fail(file_ + ": " + where + ": " + TooDeep());
    if (!j.is_object()) Fail(file_ + ": " + where + ": expected an object, got " + codec_detail::TypeName(j));
    // Taken before "template": WithCells() strips the key and calls back here, so an object with
    // cells can itself be a template copy. Neither form's list of allowed keys would accept
    // "cells".
    if (j.contains("cells")) return WithCells(j, parent, where);
    if (j.contains("template")) return TemplateInstance(j, parent, where);
    OnlyKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "behaviours", "children"}, file_ + ": " + where);
    if (!j.contains("name") || !j["name"].is_string()) Fail(file_ + ": " + where + ": needs a \"name\"");
    ObjectSpec spec;
    spec.name = j["name"].get<std::string>();
    spec.parent = parent;
    std::string path = PathFor(parent, spec.name);
    std::string at = file_ + ": object \"" + Shown(path, spec.name) + "\"";
    Transform(j, spec, at);
    // The index is kept rather than a reference to the node, because the children added below can
    // make the vector move its elements.
    int index = static_cast<int>(out_.nodes.size());
    out_.nodes.push_back(std::move(spec));
    paths_.push_back(path);
    // Two objects may share a path; the second is stored beside the first, and it is an error only
    // once a reference names that path.
    byPath_.emplace(path, index);
    if (j.contains("behaviours")) {
      if (!j["behaviours"].is_array()) Fail(at + ": \"behaviours\" must be a list");
      if (j["behaviours"].size() > limits::kBehaviours)
        Fail(at + ": \"behaviours\" has " + std::to_string(j["behaviours"].size()) + " entries; an object may have at most " +
             std::to_string(limits::kBehaviours));
      // Put off until the tree is complete, so that a field can name an object that comes later in
      // the document.
      pending_.push_back({index, &j["behaviours"], Shown(path, out_.nodes[static_cast<std::size_t>(index)].name)});
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(at + ": \"children\" must be a list");
      int n = 0;
      for (auto& c : j["children"]) Object(c, index, "child " + std::to_string(n++) + " of object \"" + Shown(path, out_.nodes[static_cast<std::size_t>(index)].name) + "\"");
    }
  }

  void Behaviours() {
    // The look-ups a field's parser is given to resolve and check an object reference. objectHas
    // tests the prototypes of the behaviours, so the kind can be checked before a copy of the
    // object exists in a scene.
    FieldContext ctx;
    ctx.assets = &assets_;
    ctx.findObject = [this](std::string_view path) { return Find(path); };
    ctx.objectHas = [this](int index, const std::function<bool(const Behaviour&)>& accepts) {
      for (auto& b : out_.nodes[static_cast<std::size_t>(index)].behaviours)
        if (accepts(*b.type->prototype)) return true;
      return false;
    };
    ctx.objectHasOperation = [this](int index, std::string_view op) {
      for (auto& b : out_.nodes[static_cast<std::size_t>(index)].behaviours)
        if (b.type->FindOperation(op)) return true;
      return false;
    };
    // Kinds first, so a reference can name a behaviour that is listed later.
    for (auto& p : pending_) {
      for (auto& bj : *p.json) {
        std::string at = file_ + ": object \"" + p.shown + "\"";
        if (!bj.is_object() || !bj.contains("type") || !bj["type"].is_string())
          Fail(at + ": each behaviour needs a \"type\"");
        const TypeInfo* type = registry_.Find(bj["type"].get<std::string>());
        if (!type) Fail(at + ": unknown behaviour \"" + bj["type"].get<std::string>() + "\"");
        BehaviourSpec bs;
        bs.type = type;
        out_.nodes[static_cast<std::size_t>(p.node)].behaviours.push_back(std::move(bs));
      }
    }
    for (auto& p : pending_) {
      std::size_t k = 0;
      for (auto& bj : *p.json) {
        // The first pass added one spec per entry in this same order, to a node that had none, so
        // counting from 0 pairs each entry with its spec.
        BehaviourSpec& bs = out_.nodes[static_cast<std::size_t>(p.node)].behaviours[k++];
        std::string at = file_ + ": object \"" + p.shown + "\" > " + bs.type->name;
        for (auto it = bj.begin(); it != bj.end(); ++it) {
          if (it.key() == "type") continue;
          const FieldInfo* f = bs.type->FindField(it.key());
          if (!f) Fail(at + ": no field \"" + it.key() + "\"");
          if (!f->settable()) Fail(at + "." + f->name + ": is run state, which documents do not set");
          if (f->atLeast > 0 && it->is_array() && static_cast<int>(it->size()) < f->atLeast)
            Fail(at + "." + f->name + ": needs " + std::to_string(f->atLeast) + " entries, has " + std::to_string(it->size()));
          if (f->required && it->is_array())
            for (std::size_t e = 0; e < it->size(); ++e)
              if ((*it)[e].is_null()) Fail(at + "." + f->name + ": entry " + std::to_string(e) + " is null, and the field is required");
          try {
            // The setter is kept to be run on behaviours made from this spec; set lists the fields
            // given a value. A null adds a setter but leaves the field out of set, so it does not
            // count as given.
            bs.setters.push_back(f->parse(*it, ctx));
            if (!it->is_null()) bs.set.push_back(f);
          } catch (const DataError& e) {
            Fail(at + "." + f->name + ": " + e.what());
          } catch (const Json::exception& e) {
            Fail(at + "." + f->name + ": " + e.what());
          }
        }
        for (auto& f : bs.type->fields)
          if (f.atLeast > 0 && !bj.contains(f.name))
            Fail(at + "." + f.name + ": needs " + std::to_string(f.atLeast) + " entries, has 0");
      }
    }
    // Last, because an override picks its behaviour by type name and its setters must come after
    // those already there.
    Overrides(ctx);
  }

  // The root of a template document: a tree of its own, or another template's
  // tree changed ("extends").
  void Root(const Json& j) {
    if (!j.is_object() || !j.contains("extends")) return Object(j, -1, "root object");
    OnlyKeys(j, {"extends", "name", "tag", "active", "position", "rotation", "scale", "override", "children"},
             file_ + ": root object");
    Copy(j, "extends", -1, "root object");
  }

  // Template copies bring their own trees: the whole document is bounded once more.
  void CheckBounds() const {
    if (out_.nodes.size() > limits::kObjects) Fail(file_ + ": " + TooManyObjects());
    // Copy() adds a template's nodes without testing them one by one, so a small document can
    // exceed both limits through its copies. The + 1 allows the same deepest level as the test in
    // Object().
    for (std::size_t i = 0; i < out_.nodes.size(); ++i)
      if (Depth(static_cast<int>(i)) > limits::kObjectDepth + 1)
        Fail(file_ + ": object \"" + Shown(paths_[i], out_.nodes[i].name) + "\": " + TooDeep());
  }

  ObjectTemplate Take() { return std::move(out_); }

 private:
  struct Pending {
    int node;
    const Json* json;
    std::string shown;
  };
  // The "override" of one template copy: its nodes start at `base`, and `paths`
  // are their paths from the copy's root ("" for the root itself).
  struct PendingOverride {
    int base;
    std::vector<std::string> paths;
    const Json* json;
    std::string shown;
  };

  // In a template the root's path is empty, so paths inside it do not depend on what a copy is
  // called. A root Canvas with a child Health gives the child the path "Health" in a template and
  // "Canvas/Health" in a scene.
  std::string PathFor(int parent, const std::string& name) const {
    if (parent < 0) return templateMode_ ? std::string() : name;
    const std::string& pp = paths_[static_cast<std::size_t>(parent)];
    return pp.empty() ? name : pp + "/" + name;
  }
  static std::string Shown(const std::string& path, const std::string& name) { return path.empty() ? name : path; }

  // Levels from a root down to `node`, counting both (0 for no node); stops past the limit.
  int Depth(int node) const {
    int d = 0;
    for (; node >= 0 && d <= limits::kObjectDepth + 1; node = out_.nodes[static_cast<std::size_t>(node)].parent) ++d;
    return d;
  }
  static std::string TooDeep() {
    return "\"children\" nest deeper than " + std::to_string(limits::kObjectDepth) + " levels, the most a document may";
  }
  static std::string TooManyObjects() {
    return "more than " + std::to_string(limits::kObjects) + " objects (template copies included), the most a document may hold";
  }

  // Writes only the keys that are present, so a template copy keeps the template's values for the
  // rest. A position given as [x, y] is a whole position, though: z becomes 0, whatever the
  // template had.
  void Transform(const Json& j, ObjectSpec& spec, const std::string& at) {
    if (j.contains("tag")) spec.tag = Text(j["tag"], at + ": tag");
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail(at + ": active: expected true or false");
      spec.active = j["active"].get<bool>();
    }
    if (j.contains("position")) spec.position = Vector(j["position"], 0, at + ": position");
    if (j.contains("rotation")) spec.rotation = Number(j["rotation"], at + ": rotation");
    if (j.contains("scale")) spec.scale = Vector(j["scale"], 1, at + ": scale");
  }

  void TemplateInstance(const Json& j, int parent, const std::string& where) {
    // "behaviours" is not accepted on a copy; its behaviours are changed through "override".
    // Behaviours() relies on this when it pairs JSON entries with the specs of a node.
    OnlyKeys(j, {"template", "name", "tag", "active", "position", "rotation", "scale", "override", "children"},
             file_ + ": " + where);
    Copy(j, "template", parent, where);
  }

  // Copies the template named by j[key] under `parent`, then takes the copy's
  // name, transform, "override" and extra "children" from `j`. The copy's own
  // setters stay first, so an override always has the last word.
  void Copy(const Json& j, const char* key, int parent, const std::string& where) {
    std::string name = Text(j[key], file_ + ": " + where + ": " + key);
    TemplateRef t;
    try {
      t = assets_.Template(name);
    } catch (const DataError& e) {
      Fail(file_ + ": " + where + ": " + key + " \"" + name + "\": " + e.what());
    }
    const int base = static_cast<int>(out_.nodes.size());
    // Paths inside the copy use the template's own names, for overrides; paths_ holds those of
    // this document. With a root Bird copied as Bird2 under Canvas, its child Eye is "Eye" in
    // inCopy and "Canvas/Bird2/Eye" in paths_.
    std::vector<std::string> inCopy(t->nodes.size());
    for (std::size_t i = 0; i < t->nodes.size(); ++i) {
      ObjectSpec copy = t->nodes[i];
      if (copy.parent >= 0) {
        const std::string& up = inCopy[static_cast<std::size_t>(copy.parent)];
        inCopy[i] = up.empty() ? copy.name : up + "/" + copy.name;
      }
      // Indexes within the template move up by base, and the root hangs on parent: copied at base
      // 10, a node whose parent was 2 gets parent 12. Parents come first in the list, so a
      // parent's paths are known by now.
      copy.parent = copy.parent >= 0 ? copy.parent + base : parent;
      // docBase adds up over nested copies: a behaviour that came with 3 and is copied at base 10
      // has 13, the place in this document where the node list its setters count from begins.
      for (auto& b : copy.behaviours) b.docBase += base;
      if (i == 0 && j.contains("name")) copy.name = Text(j["name"], file_ + ": " + where + ": name");
      std::string path = PathFor(copy.parent, copy.name);
      if (i == 0) Transform(j, copy, file_ + ": object \"" + Shown(path, copy.name) + "\"");
      out_.nodes.push_back(std::move(copy));
      paths_.push_back(path);
      byPath_.emplace(path, base + static_cast<int>(i));
    }
    const std::string shown = Shown(paths_[static_cast<std::size_t>(base)], out_.nodes[static_cast<std::size_t>(base)].name);
    // Just a pointer to the values is kept; they are read once the whole document is laid out.
    if (j.contains("override")) overrides_.push_back({base, std::move(inCopy), &j["override"], shown});
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(file_ + ": object \"" + shown + "\": \"children\" must be a list");
      int n = 0;
      for (auto& c : j["children"]) Object(c, base, "child " + std::to_string(n++) + " of object \"" + shown + "\"");
    }
  }

  // "cells": children made from one template, written out here as if the
  // document had listed them, so paths such as "Canvas/Health/Icon0" resolve at
  // load. Either "count" copies named name0, name1, ..., or one copy per entry
  // of "items", each entry an override of its copy (plus its own "name", if it
  // has one). They come after the object's own children.
  void WithCells(const Json& j, int parent, const std::string& where) {
    // The object is first built without the key, from a copy in made_. That deque keeps its
    // elements in place as it grows, which the pointers in pending_ and overrides_ depend on. The
    // index is taken beforehand because the object is the next node added.
    Json rest = j;
    rest.erase("cells");
    const int index = static_cast<int>(out_.nodes.size());
    Object(made_.emplace_back(std::move(rest)), parent, where);
    const std::string shown = Shown(paths_[static_cast<std::size_t>(index)], out_.nodes[static_cast<std::size_t>(index)].name);
    const std::string at = file_ + ": object \"" + shown + "\": cells";
    const Json& c = j["cells"];
    if (!c.is_object())
      Fail(at + ": expected {\"template\": name, \"count\": n or \"items\": [...], \"name\": text}, got " +
           codec_detail::TypeName(c));
    OnlyKeys(c, {"template", "count", "items", "name"}, at);
    if (!c.contains("template")) Fail(at + ": needs a \"template\"");
    const std::string name = AssetName(c["template"], "template", at + ".template");
    try {
      assets_.Template(name);  // read once here, so a bad one is blamed on this key
    } catch (const DataError& e) {
      Fail(at + ".template \"" + name + "\": " + e.what());
    }
    // Comparing the two answers refuses both keys at once as well as neither.
    if (c.contains("count") == c.contains("items")) Fail(at + ": needs either \"count\" or \"items\"");
    const std::string prefix = c.contains("name") ? Text(c["name"], at + ".name") : std::string();
    // The prefix is demanded when a number is needed, so items that all bring their own name can
    // do without it. The number is the place in the list: with the prefix Icon, an unnamed second
    // entry is Icon1 even if the first has a name.
    auto numbered = [&](std::size_t i, const std::string& key) {
      if (prefix.empty()) Fail(at + ": needs a \"name\" for " + key);
      return prefix + std::to_string(i);
    };
    std::vector<Json> cells;
    if (c.contains("count")) {
      const Json& n = c["count"];
      if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > static_cast<long long>(limits::kListEntries))
        Fail(at + ".count: expected a whole number from 0 to " + std::to_string(limits::kListEntries) + ", got " + n.dump());
      for (std::size_t i = 0; i < n.get<std::size_t>(); ++i)
        cells.push_back({{"template", name}, {"name", numbered(i, "its copies")}});
    } else {
      const Json& items = List(c["items"], at + ".items");
      for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string iat = at + ".items[" + std::to_string(i) + "]";
        if (!items[i].is_object())
          Fail(iat + ": expected an override {\"Kind\" or \"Path > Kind\": {field: value}}, got " +
               codec_detail::TypeName(items[i]));
        Json cell = {{"template", name}};
        // Worked on as a copy: the name is taken out, because what is left becomes the override,
        // whose keys are read as behaviour kinds. With the prefix Icon, a first item that holds
        // just field values becomes a copy named Icon0 with that item as its "override".
        Json over = items[i];
        if (over.contains("name")) {
          cell["name"] = Text(over["name"], iat + ".name");
          over.erase("name");
        } else {
          cell["name"] = numbered(i, "items[" + std::to_string(i) + "], which has none");
        }
        if (!over.empty()) cell["override"] = std::move(over);
        cells.push_back(std::move(cell));
      }
    }
    int n = 0;
    // Each cell moves into made_ before it is compiled, since its "override" is read later through
    // a pointer. The cells are compiled after the full list is built, so a malformed item is
    // reported before a cell is added.
    for (Json& cell : cells)
      Object(made_.emplace_back(std::move(cell)), index, "cell " + std::to_string(n++) + " of object \"" + shown + "\"");
  }

  // Each "override" key names a behaviour of the copy: "Kind" on its root, or
  // "Path > Kind" on the object at that path inside it. Its values are read
  // here, in the document that wrote them, so their object paths name this
  // document's objects.
  void Overrides(FieldContext& ctx) {
    for (const PendingOverride& o : overrides_) {
      const std::string at = file_ + ": object \"" + o.shown + "\": override";
      if (!o.json->is_object()) Fail(at + ": expected {\"Kind\" or \"Path > Kind\": {field: value}}");
      for (auto it = o.json->begin(); it != o.json->end(); ++it) {
        const std::string kat = at + " \"" + it.key() + "\"";
        // The reference stays good through the loop because no nodes or behaviours are added in
        // this phase.
        BehaviourSpec& bs = OverrideTarget(o, it.key(), kat);
        if (!it->is_object()) Fail(kat + ": expected an object of field values, got " + codec_detail::TypeName(*it));
        // The copy's setters count objects from its own document root; these from ours.
        const int toHere = -bs.docBase;
        for (auto f = it->begin(); f != it->end(); ++f) SetField(bs, f.key(), *f, ctx, kat, toHere);
      }
    }
  }

  BehaviourSpec& OverrideTarget(const PendingOverride& o, const std::string& key, const std::string& at) {
    // "Body/Icon > SpriteRenderer" splits into the path "Body/Icon" and the kind "SpriteRenderer".
    // Without a '>' the path is empty, which is the root's path in o.paths. The last '>' is the
    // one that counts, so an object name may hold one if the kind is written after another.
    const auto cut = key.rfind('>');
    auto trim = [](std::string s) {
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    const std::string path = cut == std::string::npos ? std::string() : trim(key.substr(0, cut));
    const std::string kind = trim(cut == std::string::npos ? key : key.substr(cut + 1));
    int node = -1;
    // The search goes on after a hit, because objects of a copy can share a path, and taking the
    // first could change the wrong one unnoticed.
    for (std::size_t i = 0; i < o.paths.size(); ++i) {
      if (o.paths[i] != path) continue;
      if (node >= 0) Fail(at + ": \"" + path + "\" names more than one object of the copy");
      node = o.base + static_cast<int>(i);
    }
    if (node < 0) Fail(at + ": the copy has no object \"" + path + "\"");
    const std::string object = path.empty() ? "the copy's root" : "object \"" + path + "\" of the copy";
    BehaviourSpec* found = nullptr;
    int count = 0;
    // The first match is kept and the others counted, so that a second behaviour of the kind is
    // refused rather than passed over.
    for (BehaviourSpec& bs : out_.nodes[static_cast<std::size_t>(node)].behaviours)
      if (bs.type->name == kind && count++ == 0) found = &bs;
    if (count == 0 && !registry_.Find(kind)) Fail(at + ": unknown behaviour \"" + kind + "\"");
    if (count == 0) Fail(at + ": " + object + " has no " + kind);
    if (count > 1)
      Fail(at + ": " + object + " has " + std::to_string(count) + " " + kind +
           " behaviours, and an override cannot tell them apart");
    return *found;
  }

  // One field value of an override, read with the behaviour's own field table.
  // `shift` moves the copy's node list to the document the value was written in.
  void SetField(BehaviourSpec& bs, const std::string& key, const Json& value, FieldContext& ctx, const std::string& at,
                int shift) {
    const FieldInfo* f = bs.type->FindField(key);
    if (!f) Fail(at + ": no field \"" + key + "\"");
    const std::string fat = at + "." + f->name;
    if (!f->settable()) Fail(fat + ": is run state, which documents do not set");
    if (f->atLeast > 0 && value.is_array() && static_cast<int>(value.size()) < f->atLeast)
      Fail(fat + ": needs " + std::to_string(f->atLeast) + " entries, has " + std::to_string(value.size()));
    if (f->required && value.is_array())
      for (std::size_t e = 0; e < value.size(); ++e)
        if (value[e].is_null()) Fail(fat + ": entry " + std::to_string(e) + " is null, and the field is required");
    FieldSetter set;
    try {
      set = f->parse(value, ctx);
    } catch (const DataError& e) {
      Fail(fat + ": " + e.what());
    } catch (const Json::exception& e) {
      Fail(fat + ": " + e.what());
    }
    // Appended, so that it comes after the setters the template brought. With a docBase of 13 the
    // shift is -13: the setter is handed a list that begins at node 13 and steps back to node 0,
    // from which the indexes found by this document's paths count.
    if (shift == 0) bs.setters.push_back(std::move(set));
    else bs.setters.push_back([set = std::move(set), shift](Behaviour& b, gl::Object* const* nodes) { set(b, nodes + shift); });
    // Taken out first, so the field is listed at most once and a null in an override withdraws a
    // value the template had given.
    std::erase(bs.set, f);
    if (!value.is_null()) bs.set.push_back(f);
  }

  int Find(std::string_view path) const {
    auto [lo, hi] = byPath_.equal_range(std::string(path));
    if (lo == hi) Fail("no object \"" + std::string(path) + "\" in this document");
    if (std::next(lo) != hi) Fail("object path \"" + std::string(path) + "\" names more than one object");
    return lo->second;
  }

  const std::string& file_;
  const TypeRegistry& registry_;
  AssetSource& assets_;
  bool templateMode_;
  ObjectTemplate out_;
  std::vector<std::string> paths_;
  std::multimap<std::string, int> byPath_;
  std::vector<Pending> pending_;
  std::vector<PendingOverride> overrides_;
  std::deque<Json> made_;  // documents written by "cells": later steps keep pointers into them
};

ClipKey ParseKey(const Json& k, const std::string& at) {
  if (!k.is_object()) Fail(at + ": expected an object");
  OnlyKeys(k, {"t", "picture", "x", "y", "rotation", "size"}, at);
  ClipKey key;
  // "t" is the one entry a key must have; the others, when left out, leave their members as
  // ClipKey made them.
  if (!k.contains("t")) Fail(at + ": needs \"t\"");
  key.t = Number(k["t"], at + ".t");
  if (k.contains("picture")) key.picture = AssetName(k["picture"], "picture", at + ".picture");
  if (k.contains("x")) key.x = Number(k["x"], at + ".x");
  if (k.contains("y")) key.y = Number(k["y"], at + ".y");
  if (k.contains("rotation")) key.rotation = Number(k["rotation"], at + ".rotation");
  if (k.contains("size")) key.size = Number(k["size"], at + ".size");
  return key;
}

// Shared by stand-alone clips and controller states. The callers check the allowed keys, because a
// state has more of them than a clip.
Clip ParseClipBody(const Json& j, const std::string& at) {
  Clip c;
  if (!j.contains("length")) Fail(at + ": needs \"length\"");
  c.length = Number(j["length"], at + ".length");
  if (c.length <= 0) Fail(at + ".length: must be above 0");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(at + ".loop: expected true or false");
    c.loop = j["loop"].get<bool>();
  }
  if (j.contains("keys")) {
    List(j["keys"], at + ".keys");
    for (std::size_t i = 0; i < j["keys"].size(); ++i)
      c.keys.push_back(ParseKey(j["keys"][i], at + ".keys[" + std::to_string(i) + "]"));
  }
  if (j.contains("events")) {
    List(j["events"], at + ".events");
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
      const Json& e = j["events"][i];
      std::string eat = at + ".events[" + std::to_string(i) + "]";
      if (!e.is_object()) Fail(eat + ": expected an object");
      OnlyKeys(e, {"time", "call"}, eat);
      if (!e.contains("time") || !e.contains("call")) Fail(eat + ": needs \"time\" and \"call\"");
      ClipEvent ev{Number(e["time"], eat + ".time"), Text(e["call"], eat + ".call")};
      // Both ends count as inside: a clip of length 1.5 takes events at 0 and at 1.5.
      if (ev.time < 0 || ev.time > c.length) Fail(eat + ".time: must lie within the clip's length");
      c.events.push_back(std::move(ev));
    }
  }
  return c;
}

}  // namespace

ObjectTemplate CompileTemplate(const Json& doc, const std::string& file, const TypeRegistry& registry,
                               AssetSource& assets) {
  Compiler c(file, registry, assets, true);
  c.Root(doc);
  // The bounds come before the behaviours, so an oversized tree is refused before its field values
  // are read.
  c.CheckBounds();
  c.Behaviours();
  ObjectTemplate t = c.Take();
  t.name = file;
  return t;
}

SceneDocument CompileScene(const Json& doc, const std::string& file, const TypeRegistry& registry,
                           AssetSource& assets) {
  if (!doc.is_object()) Fail(file + ": expected an object with \"objects\"");
  OnlyKeys(doc, {"sortingLayers", "objects"}, file);
  SceneDocument out;
  out.file = file;
  if (doc.contains("sortingLayers")) {
    if (!doc["sortingLayers"].is_array()) Fail(file + ": sortingLayers: expected a list of names");
    List(doc["sortingLayers"], file + ": sortingLayers");
    for (std::size_t i = 0; i < doc["sortingLayers"].size(); ++i)
      out.sortingLayers.push_back(Text(doc["sortingLayers"][i], file + ": sortingLayers[" + std::to_string(i) + "]"));
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) Fail(file + ": needs a list \"objects\"");
  Compiler c(file, registry, assets, false);
  int n = 0;
  // One compiler takes all the roots, so a field in one root can name an object in another by its
  // full path, such as "Canvas/Health".
  for (auto& o : doc["objects"]) c.Object(o, -1, "object #" + std::to_string(n++));
  c.CheckBounds();
  c.Behaviours();
  out.tree = c.Take();
  out.tree.name = file;
  // Called once the overrides have been read in, so it looks at the tree in its final form.
  CheckRequired(out.tree);
  return out;
}

// Reads the states before whatever names them: "entry", "next" and the transitions are checked
// against the full list of states, so a state may lead to one written further down.
AnimController ParseController(const Json& doc, const std::string& file) {
  if (!doc.is_object()) Fail(file + ": expected an object");
  OnlyKeys(doc, {"entry", "parameters", "states", "transitions"}, file);
  AnimController c;
  c.name = file;
  if (doc.contains("parameters")) {
    if (!doc["parameters"].is_object()) Fail(file + ": parameters: expected {\"name\": number}");
    if (doc["parameters"].size() > limits::kListEntries)
      Fail(file + ": parameters: " + std::to_string(doc["parameters"].size()) + " parameters; at most " +
           std::to_string(limits::kListEntries) + " are allowed");
    for (auto it = doc["parameters"].begin(); it != doc["parameters"].end(); ++it)
      c.parameters[it.key()] = Number(*it, file + ": parameters." + it.key());
  }
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    Fail(file + ": needs a list \"states\" with at least one state");
  List(doc["states"], file + ": states");
  for (std::size_t i = 0; i < doc["states"].size(); ++i) {
    const Json& s = doc["states"][i];
    std::string at = file + ": states[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name")) Fail(at + ": needs a \"name\"");
    AnimState st;
    st.name = Text(s["name"], at + ".name");
    at = file + ": state \"" + st.name + "\"";
    OnlyKeys(s, {"name", "length", "loop", "speed", "next", "keys", "events"}, at);
    st.clip = ParseClipBody(s, at);
    st.clip.name = st.name;
    if (s.contains("speed")) st.speedParameter = Text(s["speed"], at + ".speed");
    if (s.contains("next")) st.next = Text(s["next"], at + ".next");
    if (c.Find(st.name)) Fail(at + ": a second state of that name");
    c.states.push_back(std::move(st));
  }
  // Without an "entry" the first state is taken; the list has been checked not to be empty.
  c.entry = doc.contains("entry") ? Text(doc["entry"], file + ": entry") : c.states.front().name;
  if (!c.Find(c.entry)) Fail(file + ": entry: no state \"" + c.entry + "\"");
  for (auto& st : c.states)
    if (!st.next.empty() && !c.Find(st.next)) Fail(file + ": state \"" + st.name + "\".next: no state \"" + st.next + "\"");
  if (doc.contains("transitions")) {
    if (!doc["transitions"].is_array()) Fail(file + ": transitions: expected a list");
    List(doc["transitions"], file + ": transitions");
    for (std::size_t i = 0; i < doc["transitions"].size(); ++i) {
      const Json& t = doc["transitions"][i];
      std::string at = file + ": transitions[" + std::to_string(i) + "]";
      if (!t.is_object()) Fail(at + ": expected an object");
      OnlyKeys(t, {"from", "to", "trigger", "when"}, at);
      AnimTransition tr;
      // A transition without "from" gets "*", which is the one value not looked up among the
      // states.
      tr.from = t.contains("from") ? Text(t["from"], at + ".from") : "*";
      if (!t.contains("to")) Fail(at + ": needs \"to\"");
      tr.to = Text(t["to"], at + ".to");
      if (tr.from != "*" && !c.Find(tr.from)) Fail(at + ".from: no state \"" + tr.from + "\"");
      if (!c.Find(tr.to)) Fail(at + ".to: no state \"" + tr.to + "\"");
      if (t.contains("trigger")) {
        tr.trigger = Text(t["trigger"], at + ".trigger");
      } else if (t.contains("when")) {
        const Json& w = t["when"];
        // Exactly one of the two comparisons must be there. {"parameter": "speed", "greater": 0.5}
        // gives greater = true and value = 0.5; with "less" instead, greater is false.
        if (!w.is_object() || !w.contains("parameter") || (w.contains("greater") == w.contains("less")))
          Fail(at + ".when: expected {\"parameter\": name, \"greater\" or \"less\": number}");
        tr.parameter = Text(w["parameter"], at + ".when.parameter");
        tr.greater = w.contains("greater");
        tr.value = Number(tr.greater ? w["greater"] : w["less"], at + ".when");
      } else {
        Fail(at + ": needs a \"trigger\" or a \"when\"");
      }
      c.transitions.push_back(std::move(tr));
    }
  }
  return c;
}

Clip ParseClip(const Json& doc, const std::string& file) {
  if (!doc.is_object()) Fail(file + ": expected an object");
  OnlyKeys(doc, {"length", "loop", "keys", "events"}, file);
  Clip c = ParseClipBody(doc, file);
  c.name = file;
  return c;
}

AssetCache::AssetCache(std::filesystem::path root, const TypeRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

// The asset folder as the user named it, so the file in a message can be opened as shown.
std::string AssetCache::DisplayName(const std::string& rel) const { return (root_ / rel).string(); }

// Text added here stands before a file of the same name. What was compiled earlier may be built
// from the old text, so it is dropped; compiled_ and failures_ must go too, because an in-memory
// document has the same stamp whatever its text. References handed out earlier stay valid through
// their shared_ptr.
void AssetCache::AddDocument(const std::string& rel, std::string text) {
  memory_[rel] = std::move(text);
  templates_.clear();
  controllers_.clear();
  clips_.clear();
  tables_.clear();
  contactLayers_.clear();
  soundsLoaded_ = false;
  failures_.clear();
  compiled_.clear();
}

namespace {
// nlohmann's message without its "[json.exception.type_error.302] " prefix.
std::string JsonWhat(const Json::exception& e) {
  std::string what = e.what();
  auto cut = what.find("] ");
  return cut == std::string::npos ? what : what.substr(cut + 2);
}

}  // namespace

// Returns an empty text if the file can be read, or the reason it cannot. The path is first looked
// at without following a link, which is how a missing file is told from a link to nothing.
std::string WhyNotReadable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (link.type() == fs::file_type::not_found) return "cannot read the file (missing or not readable)";
  if (ec) return "cannot read the file: " + ec.message();
  const fs::file_status st = fs::status(path, ec);
  if (ec && ec == std::errc::too_many_symbolic_link_levels) return "cannot read the file: it is a link that loops";
  if (st.type() == fs::file_type::not_found) return "cannot read the file: it is a link to nothing";
  if (ec) return "cannot read the file: " + ec.message();
  if (fs::is_directory(st)) return "cannot read the file: it is a folder, not a document";
  // Sorted out before the open below, because opening a pipe would wait for a writer.
  if (!fs::is_regular_file(st)) {
    const char* kind = st.type() == fs::file_type::fifo      ? "a pipe"
                       : st.type() == fs::file_type::socket  ? "a socket"
                       : st.type() == fs::file_type::block || st.type() == fs::file_type::character ? "a device"
                                                                                                     : "something else";
    return std::string("cannot read the file: it is ") + kind + ", not a plain file";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot read the file: ") + std::strerror(errno);
  return {};
}

namespace {
std::string TooBig(const std::string& shown, std::uintmax_t bytes) {
  return shown + ": " + std::to_string(bytes) + " bytes; a document may be at most " +
         std::to_string(limits::kDocumentBytes) + " bytes";
}

// The parser keeps its own stack, but everything that walks a parsed document
// recurses: a document nested past the limit is refused before it is parsed.
void CheckNesting(const std::string& text, const std::string& shown) {
  // Counts open brackets outside quoted text: [[1]] reaches 2, and a bracket within quotes counts
  // for nothing. A backslash skips the character after it, so an escaped quote does not end the
  // text.
  int depth = 0, line = 1, column = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (inText) {
      if (c == '\\') ++i;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits::kJsonDepth)
        Fail(shown + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": lists and objects nest deeper than " +
             std::to_string(limits::kJsonDepth) + " levels, the most a document may");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// nlohmann names a number too big for a double but not where it is: find it, and
// the key it is the value of, if any.
std::string NumberOverflow(const std::string& text, const Json::exception& e) {
  std::string what = JsonWhat(e);
  // The number stands between the quotes of the library's message; a message without them is
  // passed on as it is.
  const auto open = what.find('\''), close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return what;
  const std::string number = what.substr(open + 1, close - open - 1);
  const auto at = text.find(number);
  if (at == std::string::npos) return "the number " + number + " is too big";
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  std::string key;
  std::size_t k = at;
  auto skipSpace = [&] {
    while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1]))) --k;
  };
  skipSpace();
  if (k > 0 && text[k - 1] == ':') {
    --k;
    skipSpace();
    if (k > 1 && text[k - 1] == '"') {
      const auto start = text.rfind('"', k - 2);
      if (start != std::string::npos) key = text.substr(start + 1, k - 2 - start);
    }
  }
  return "line " + std::to_string(line) + (key.empty() ? "" : ": " + key) + ": the number " + number +
         " is too big (at most 3.4e38 either way)";
}
}  // namespace

AssetCache::FileStamp AssetCache::StampOf(const std::string& rel) const {
  FileStamp s;
  // A document in memory changes only through AddDocument, which forgets every failure.
  if (memory_.count(rel)) {
    s.memory = true;
    return s;
  }
  // One stat for the size and the time together: a scene's restart stamps every
  // file it read, and in the browser's node build each stat is a trip through JavaScript.
  struct stat st {};
  // A missing file, a folder and a failed stat share the empty stamp; a file that turns up later
  // differs from it in exists.
  if (::stat((root_ / rel).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileStamp{};
  s.exists = true;
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.seconds = st.st_mtim.tv_sec;
  s.nanoseconds = st.st_mtim.tv_nsec;
  return s;
}

// Anything at the path counts, a dangling or looping link or a folder included,
// so that reading it gives the reason instead of the file being taken as absent.
bool AssetCache::Present(const std::string& rel) const {
  if (memory_.count(rel)) return true;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(root_ / rel, ec);
  return status.type() != std::filesystem::file_type::not_found;
}

void AssetCache::Note(const std::string& rel) const {
  // Stamps are gathered only while Scene() has set reading_, and the first stamp of a file is kept
  // if it is read again.
  if (reading_) reading_->try_emplace(rel, StampOf(rel));
}

std::string AssetCache::ReadText(const std::string& rel) const {
  // Noted before the read: a file that cannot be read is recorded too, and one written to during
  // the read is compared later with its earlier stamp.
  Note(rel);
  if (auto it = memory_.find(rel); it != memory_.end()) {
    if (it->second.size() > limits::kDocumentBytes) Fail(TooBig(DisplayName(rel), it->second.size()));
    return it->second;
  }
  // error_code forms throughout: a name the file system refuses (too long, say) is a missing file, not an abort.
  std::error_code ec;
  const auto path = root_ / rel;
  if (std::string why = WhyNotReadable(path.string()); !why.empty()) Fail(DisplayName(rel) + ": " + why);
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail(DisplayName(rel) + ": cannot read the file: " + ec.message());
  // Tested before the read, so an oversized file is not loaded, and again on the text, as the file
  // can grow in between.
  if (size > limits::kDocumentBytes) Fail(TooBig(DisplayName(rel), size));
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(DisplayName(rel) + ": cannot read the file: " + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.size() > limits::kDocumentBytes) Fail(TooBig(DisplayName(rel), text.size()));
  return text;
}

Json AssetCache::ReadJson(const std::string& rel) const {
  std::string text = ReadText(rel);
  CheckNesting(text, DisplayName(rel));
  // The two derived kinds are caught before their base, which would otherwise take them too. An
  // out_of_range here is a number too big for a double.
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    Fail(DisplayName(rel) + ": broken JSON: " + JsonWhat(e));
  } catch (const Json::out_of_range& e) {
    Fail(DisplayName(rel) + ": " + NumberOverflow(text, e));
  } catch (const Json::exception& e) {
    Fail(DisplayName(rel) + ": broken JSON: " + JsonWhat(e));
  }
}

namespace {
void CheckName(std::string_view name, const char* what) { CheckAssetName(name, what); }

// Pictures named by animation keys exist, as those named by fields do.
void CheckKeyPictures(const Clip& clip, AssetCache& assets, const std::string& at) {
  for (std::size_t i = 0; i < clip.keys.size(); ++i) {
    const auto& picture = clip.keys[i].picture;
    if (picture && !assets.HasPicture(*picture))
      Fail(at + ".keys[" + std::to_string(i) + "].picture: no picture \"" + *picture + "\" (" +
           assets.DisplayName("art/" + *picture + ".svg") + ")");
  }
}
}  // namespace

TemplateRef AssetCache::Template(std::string_view name) {
  // A template still being compiled is not here yet, so a circle gets past this line to the test
  // below.
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  CheckName(name, "template");
  std::string n(name);
  // loading_ is the chain of templates being compiled, outermost first, since compiling one calls
  // back here for those it copies. If a extends b and b holds a, the second request for a gives "a
  // > b > a".
  if (std::find(loading_.begin(), loading_.end(), n) != loading_.end()) {
    std::string chain;
    for (auto it = std::find(loading_.begin(), loading_.end(), n); it != loading_.end(); ++it) chain += *it + " > ";
    Fail("template \"" + n + "\" holds or extends itself (" + chain + n + ")");
  }
  std::string rel = "templates/" + n + ".json";
  // Popped on success and on failure alike; a name left behind would make its next request look
  // like a circle. A failed template is not stored, so it is tried again when next asked for.
  loading_.push_back(n);
  try {
    auto t = std::make_shared<const ObjectTemplate>(CompileTemplate(ReadJson(rel), DisplayName(rel), registry_, *this));
    loading_.pop_back();
    templates_[n] = t;
    return t;
  } catch (...) {
    loading_.pop_back();
    throw;
  }
}

ControllerRef AssetCache::Controller(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  CheckName(name, "animation");
  std::string rel = "animations/" + std::string(name) + ".json";
  auto c = std::make_shared<const AnimController>(ParseController(ReadJson(rel), DisplayName(rel)));
  for (auto& st : c->states) CheckKeyPictures(st.clip, *this, DisplayName(rel) + ": state \"" + st.name + "\"");
  controllers_[std::string(name)] = c;
  return c;
}

ClipRef AssetCache::ClipDocument(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  CheckName(name, "clip");
  std::string rel = "animations/" + std::string(name) + ".json";
  auto c = std::make_shared<const Clip>(ParseClip(ReadJson(rel), DisplayName(rel)));
  CheckKeyPictures(*c, *this, DisplayName(rel));
  clips_[std::string(name)] = c;
  return c;
}

std::shared_ptr<const Json> AssetCache::TableDocument(std::string_view name) {
  if (auto it = tables_.find(name); it != tables_.end()) return it->second;
  CheckName(name, "table");
  auto t = std::make_shared<const Json>(ReadJson("tables/" + std::string(name) + ".json"));
  tables_[std::string(name)] = t;
  return t;
}

int AssetCache::ContactLayerIndex(std::string_view name) {
  if (contactLayers_.empty()) {
    // "Default" has index 0 even without a file, and is skipped when the file lists it. The layers
    // ["Player", "Default", "Enemy"] give Default 0, Player 1 and Enemy 2.
    contactLayers_.push_back("Default");
    const std::string rel = "contact_layers.json";
    if (Present(rel)) {
      Json j = ReadJson(rel);
      if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array())
        Fail(DisplayName(rel) + ": needs a list \"layers\" of names");
      for (auto& l : j["layers"]) {
        if (!l.is_string()) Fail(DisplayName(rel) + ": layers: expected names, got " + codec_detail::TypeName(l));
        if (l.get<std::string>() != "Default") contactLayers_.push_back(l.get<std::string>());
      }
      if (contactLayers_.size() > 32) Fail(DisplayName(rel) + ": layers: at most 32 (one bit each)");
    }
  }
  for (std::size_t i = 0; i < contactLayers_.size(); ++i)
    if (contactLayers_[i] == name) return static_cast<int>(i);
  Fail("no contact layer \"" + std::string(name) + "\" in " + DisplayName("contact_layers.json"));
}

bool AssetCache::HasPicture(std::string_view name) {
  CheckAssetName(name, "picture");
  if (acceptAllMedia_) return true;
  std::string rel = "art/" + std::string(name) + ".svg";
  // Noted even if the answer is already known, so that the stamps of the scene being read include
  // a picture an earlier scene had looked up.
  Note(rel);
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  std::error_code ec;
  bool found = memory_.count(rel) > 0 || std::filesystem::is_regular_file(root_ / rel, ec);
  pictures_[std::string(name)] = found;
  return found;
}

void AssetCache::LoadSoundList() {
  sounds_.clear();
  // Without the list no sound can be found: the list is missing, not each sound.
  const std::string rel = "audio/sounds.json";
  Json j = ReadJson(rel);
  if (!j.is_object()) Fail(DisplayName(rel) + ": expected an object of sounds by name");
  for (auto it = j.begin(); it != j.end(); ++it) sounds_.insert(it.key());
  soundsLoaded_ = true;  // only once read: a broken list is reported each time, not taken as empty
}

bool AssetCache::HasSound(std::string_view name) {
  CheckAssetName(name, "sound");
  if (acceptAllMedia_) return true;
  // The list is noted although it may be loaded already, for the same reason as a picture: the
  // scene being read depends on it.
  Note("audio/sounds.json");
  if (!soundsLoaded_) LoadSoundList();
  return sounds_.count(name) > 0;
}

// Tries the kept failure, then the kept document, and compiles if neither is there or a stamp has
// changed.
std::shared_ptr<const SceneDocument> AssetCache::Scene(const std::string& rel) {
  // A scene that failed stays failed until a file it read changes: pressing Play
  // again does not read and compile the same broken documents again.
  if (auto it = failures_.find(rel); it != failures_.end()) {
    bool same = std::all_of(it->second.read.begin(), it->second.read.end(),
                            [&](const auto& f) { return StampOf(f.first) == f.second; });
    if (same) Fail(it->second.message);
    failures_.erase(it);
    // What failed may have been a picture or sound that is there now, so the remembered answers
    // about them are dropped before the retry.
    pictures_.clear();
    soundsLoaded_ = false;
  }
  // A scene that compiled is kept while no file it read changes: a run's
  // restart builds the same scene again without reading or compiling it anew.
  if (auto it = compiled_.find(rel); it != compiled_.end()) {
    bool same = std::all_of(it->second.read.begin(), it->second.read.end(),
                            [&](const auto& f) { return StampOf(f.first) == f.second; });
    if (same) return it->second.document;
    compiled_.erase(it);
  }
  std::map<std::string, FileStamp> read;
  // Resets reading_ on every way out, a throw included, so it is not left pointing at the local
  // map. The assignment in the initialiser yields reading_ itself, which is what slot refers to.
  struct Reading {
    std::map<std::string, FileStamp>*& slot;
    ~Reading() { slot = nullptr; }
  } reading{reading_ = &read};
  try {
    auto document = std::make_shared<const SceneDocument>(CompileScene(ReadJson(rel), DisplayName(rel), registry_, *this));
    compiled_[rel] = {document, std::move(read)};
    return document;
  } catch (const DataError& e) {
    // The message is kept whole, so a repeated request fails with the same text after no more than
    // a comparison of stamps.
    failures_[rel] = {e.what(), std::move(read)};
    throw;
  } catch (const Json::exception& e) {
    // Every value is type-checked before it is read; this is the net under a check that was missed.
    std::string message = DisplayName(rel) + ": " + JsonWhat(e);
    failures_[rel] = {message, std::move(read)};
    Fail(message);
  }
}

}  // namespace gl
