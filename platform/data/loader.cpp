#include "platform/data/loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace gl {

namespace {

[[noreturn]] void Fail(const std::string& m) { throw DataError(m); }

void OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
      Fail(where + ": unknown key \"" + it.key() + "\"");
  }
}

float Number(const Json& j, const std::string& where) {
  if (!j.is_number()) Fail(where + ": expected a number, got " + codec_detail::TypeName(j));
  return j.get<float>();
}

Vec3 Vector(const Json& j, float z, const std::string& where) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail(where + ": expected [x, y] or [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) Fail(where + ": expected [x, y] or [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : z};
}

std::string Text(const Json& j, const std::string& where) {
  if (!j.is_string()) Fail(where + ": expected text, got " + codec_detail::TypeName(j));
  return j.get<std::string>();
}

class Compiler {
 public:
  Compiler(const std::string& file, const TypeRegistry& registry, AssetSource& assets, bool templateMode)
      : file_(file), registry_(registry), assets_(assets), templateMode_(templateMode) {}

  void Object(const Json& j, int parent, const std::string& where) {
    if (!j.is_object()) Fail(file_ + ": " + where + ": expected an object, got " + codec_detail::TypeName(j));
    if (j.contains("template")) return TemplateInstance(j, parent, where);
    OnlyKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "behaviours", "children"}, file_ + ": " + where);
    if (!j.contains("name") || !j["name"].is_string()) Fail(file_ + ": " + where + ": needs a \"name\"");
    ObjectSpec spec;
    spec.name = j["name"].get<std::string>();
    spec.parent = parent;
    std::string path = PathFor(parent, spec.name);
    std::string at = file_ + ": object \"" + Shown(path, spec.name) + "\"";
    Transform(j, spec, at);
    int index = static_cast<int>(out_.nodes.size());
    out_.nodes.push_back(std::move(spec));
    paths_.push_back(path);
    byPath_.emplace(path, index);
    if (j.contains("behaviours")) {
      if (!j["behaviours"].is_array()) Fail(at + ": \"behaviours\" must be a list");
      pending_.push_back({index, &j["behaviours"], Shown(path, out_.nodes[static_cast<std::size_t>(index)].name)});
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(at + ": \"children\" must be a list");
      int n = 0;
      for (auto& c : j["children"]) Object(c, index, "child " + std::to_string(n++) + " of object \"" + Shown(path, out_.nodes[static_cast<std::size_t>(index)].name) + "\"");
    }
  }

  void Behaviours() {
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
        BehaviourSpec& bs = out_.nodes[static_cast<std::size_t>(p.node)].behaviours[k++];
        std::string at = file_ + ": object \"" + p.shown + "\" > " + bs.type->name;
        for (auto it = bj.begin(); it != bj.end(); ++it) {
          if (it.key() == "type") continue;
          const FieldInfo* f = bs.type->FindField(it.key());
          if (!f) Fail(at + ": no field \"" + it.key() + "\"");
          if (!f->settable()) Fail(at + "." + f->name + ": is run state, which documents do not set");
          if (f->atLeast > 0 && it->is_array() && static_cast<int>(it->size()) < f->atLeast)
            Fail(at + "." + f->name + ": needs " + std::to_string(f->atLeast) + " entries, has " + std::to_string(it->size()));
          try {
            bs.setters.push_back(f->parse(*it, ctx));
            if (!it->is_null()) bs.set.push_back(f);
          } catch (const DataError& e) {
            Fail(at + "." + f->name + ": " + e.what());
          }
        }
        for (auto& f : bs.type->fields)
          if (f.atLeast > 0 && !bj.contains(f.name))
            Fail(at + "." + f.name + ": needs " + std::to_string(f.atLeast) + " entries, has 0");
      }
    }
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

  std::string PathFor(int parent, const std::string& name) const {
    if (parent < 0) return templateMode_ ? std::string() : name;
    const std::string& pp = paths_[static_cast<std::size_t>(parent)];
    return pp.empty() ? name : pp + "/" + name;
  }
  static std::string Shown(const std::string& path, const std::string& name) { return path.empty() ? name : path; }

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
    std::vector<std::string> inCopy(t->nodes.size());
    for (std::size_t i = 0; i < t->nodes.size(); ++i) {
      ObjectSpec copy = t->nodes[i];
      if (copy.parent >= 0) {
        const std::string& up = inCopy[static_cast<std::size_t>(copy.parent)];
        inCopy[i] = up.empty() ? copy.name : up + "/" + copy.name;
      }
      copy.parent = copy.parent >= 0 ? copy.parent + base : parent;
      for (auto& b : copy.behaviours) b.docBase += base;
      if (i == 0 && j.contains("name")) copy.name = Text(j["name"], file_ + ": " + where + ": name");
      std::string path = PathFor(copy.parent, copy.name);
      if (i == 0) Transform(j, copy, file_ + ": object \"" + Shown(path, copy.name) + "\"");
      out_.nodes.push_back(std::move(copy));
      paths_.push_back(path);
      byPath_.emplace(path, base + static_cast<int>(i));
    }
    const std::string shown = Shown(paths_[static_cast<std::size_t>(base)], out_.nodes[static_cast<std::size_t>(base)].name);
    if (j.contains("override")) overrides_.push_back({base, std::move(inCopy), &j["override"], shown});
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(file_ + ": object \"" + shown + "\": \"children\" must be a list");
      int n = 0;
      for (auto& c : j["children"]) Object(c, base, "child " + std::to_string(n++) + " of object \"" + shown + "\"");
    }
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
        BehaviourSpec& bs = OverrideTarget(o, it.key(), kat);
        if (!it->is_object()) Fail(kat + ": expected an object of field values, got " + codec_detail::TypeName(*it));
        // The copy's setters count objects from its own document root; these from ours.
        const int toHere = -bs.docBase;
        for (auto f = it->begin(); f != it->end(); ++f) SetField(bs, f.key(), *f, ctx, kat, toHere);
      }
    }
  }

  BehaviourSpec& OverrideTarget(const PendingOverride& o, const std::string& key, const std::string& at) {
    const auto cut = key.rfind('>');
    auto trim = [](std::string s) {
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    const std::string path = cut == std::string::npos ? std::string() : trim(key.substr(0, cut));
    const std::string kind = trim(cut == std::string::npos ? key : key.substr(cut + 1));
    int node = -1;
    for (std::size_t i = 0; i < o.paths.size(); ++i) {
      if (o.paths[i] != path) continue;
      if (node >= 0) Fail(at + ": \"" + path + "\" names more than one object of the copy");
      node = o.base + static_cast<int>(i);
    }
    if (node < 0) Fail(at + ": the copy has no object \"" + path + "\"");
    const std::string object = path.empty() ? "the copy's root" : "object \"" + path + "\" of the copy";
    BehaviourSpec* found = nullptr;
    int count = 0;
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
    if (shift == 0) bs.setters.push_back(std::move(set));
    else bs.setters.push_back([set = std::move(set), shift](Behaviour& b, gl::Object* const* nodes) { set(b, nodes + shift); });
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
};

ClipKey ParseKey(const Json& k, const std::string& at) {
  if (!k.is_object()) Fail(at + ": expected an object");
  OnlyKeys(k, {"t", "picture", "x", "y", "rotation", "size"}, at);
  ClipKey key;
  if (!k.contains("t")) Fail(at + ": needs \"t\"");
  key.t = Number(k["t"], at + ".t");
  if (k.contains("picture")) key.picture = Text(k["picture"], at + ".picture");
  if (k.contains("x")) key.x = Number(k["x"], at + ".x");
  if (k.contains("y")) key.y = Number(k["y"], at + ".y");
  if (k.contains("rotation")) key.rotation = Number(k["rotation"], at + ".rotation");
  if (k.contains("size")) key.size = Number(k["size"], at + ".size");
  return key;
}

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
    if (!j["keys"].is_array()) Fail(at + ".keys: expected a list");
    for (std::size_t i = 0; i < j["keys"].size(); ++i)
      c.keys.push_back(ParseKey(j["keys"][i], at + ".keys[" + std::to_string(i) + "]"));
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) Fail(at + ".events: expected a list");
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
      const Json& e = j["events"][i];
      std::string eat = at + ".events[" + std::to_string(i) + "]";
      if (!e.is_object()) Fail(eat + ": expected an object");
      OnlyKeys(e, {"time", "call"}, eat);
      if (!e.contains("time") || !e.contains("call")) Fail(eat + ": needs \"time\" and \"call\"");
      ClipEvent ev{Number(e["time"], eat + ".time"), Text(e["call"], eat + ".call")};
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
    for (auto& l : doc["sortingLayers"]) out.sortingLayers.push_back(Text(l, file + ": sortingLayers"));
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) Fail(file + ": needs a list \"objects\"");
  Compiler c(file, registry, assets, false);
  int n = 0;
  for (auto& o : doc["objects"]) c.Object(o, -1, "object #" + std::to_string(n++));
  c.Behaviours();
  out.tree = c.Take();
  out.tree.name = file;
  CheckRequired(out.tree);
  return out;
}

AnimController ParseController(const Json& doc, const std::string& file) {
  if (!doc.is_object()) Fail(file + ": expected an object");
  OnlyKeys(doc, {"entry", "parameters", "states", "transitions"}, file);
  AnimController c;
  c.name = file;
  if (doc.contains("parameters")) {
    if (!doc["parameters"].is_object()) Fail(file + ": parameters: expected {\"name\": number}");
    for (auto it = doc["parameters"].begin(); it != doc["parameters"].end(); ++it)
      c.parameters[it.key()] = Number(*it, file + ": parameters." + it.key());
  }
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    Fail(file + ": needs a list \"states\" with at least one state");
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
  c.entry = doc.contains("entry") ? Text(doc["entry"], file + ": entry") : c.states.front().name;
  if (!c.Find(c.entry)) Fail(file + ": entry: no state \"" + c.entry + "\"");
  for (auto& st : c.states)
    if (!st.next.empty() && !c.Find(st.next)) Fail(file + ": state \"" + st.name + "\".next: no state \"" + st.next + "\"");
  if (doc.contains("transitions")) {
    if (!doc["transitions"].is_array()) Fail(file + ": transitions: expected a list");
    for (std::size_t i = 0; i < doc["transitions"].size(); ++i) {
      const Json& t = doc["transitions"][i];
      std::string at = file + ": transitions[" + std::to_string(i) + "]";
      if (!t.is_object()) Fail(at + ": expected an object");
      OnlyKeys(t, {"from", "to", "trigger", "when"}, at);
      AnimTransition tr;
      tr.from = t.contains("from") ? Text(t["from"], at + ".from") : "*";
      if (!t.contains("to")) Fail(at + ": needs \"to\"");
      tr.to = Text(t["to"], at + ".to");
      if (tr.from != "*" && !c.Find(tr.from)) Fail(at + ".from: no state \"" + tr.from + "\"");
      if (!c.Find(tr.to)) Fail(at + ".to: no state \"" + tr.to + "\"");
      if (t.contains("trigger")) {
        tr.trigger = Text(t["trigger"], at + ".trigger");
      } else if (t.contains("when")) {
        const Json& w = t["when"];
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

std::string AssetCache::DisplayName(const std::string& rel) const {
  std::string base = root_.filename().string();
  if (base.empty()) base = root_.parent_path().filename().string();
  return base.empty() ? rel : base + "/" + rel;
}

void AssetCache::AddDocument(const std::string& rel, std::string text) {
  memory_[rel] = std::move(text);
  templates_.clear();
  controllers_.clear();
  clips_.clear();
  soundsLoaded_ = false;
}

std::string AssetCache::ReadText(const std::string& rel) const {
  if (auto it = memory_.find(rel); it != memory_.end()) return it->second;
  std::ifstream in(root_ / rel, std::ios::binary);
  if (!in) Fail(DisplayName(rel) + ": cannot read the file (missing or not readable)");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json AssetCache::ReadJson(const std::string& rel) const {
  std::string text = ReadText(rel);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    auto cut = what.find("] ");
    Fail(DisplayName(rel) + ": broken JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
  }
}

namespace {
void CheckName(std::string_view name, const char* what) {
  bool ok = !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/';
  for (char c : name)
    ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/');
  if (!ok) Fail(std::string("\"") + std::string(name) + "\" is not a valid " + what + " name");
}
}  // namespace

TemplateRef AssetCache::Template(std::string_view name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  CheckName(name, "template");
  std::string n(name);
  if (std::find(loading_.begin(), loading_.end(), n) != loading_.end()) {
    std::string chain;
    for (auto it = std::find(loading_.begin(), loading_.end(), n); it != loading_.end(); ++it) chain += *it + " > ";
    Fail("template \"" + n + "\" holds or extends itself (" + chain + n + ")");
  }
  std::string rel = "templates/" + n + ".json";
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
  controllers_[std::string(name)] = c;
  return c;
}

ClipRef AssetCache::ClipDocument(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  CheckName(name, "clip");
  std::string rel = "animations/" + std::string(name) + ".json";
  auto c = std::make_shared<const Clip>(ParseClip(ReadJson(rel), DisplayName(rel)));
  clips_[std::string(name)] = c;
  return c;
}

bool AssetCache::HasPicture(std::string_view name) {
  if (acceptAllMedia_) return true;
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  std::string rel = "art/" + std::string(name) + ".svg";
  bool found = memory_.count(rel) > 0 || std::filesystem::exists(root_ / rel);
  pictures_[std::string(name)] = found;
  return found;
}

void AssetCache::LoadSoundList() {
  soundsLoaded_ = true;
  sounds_.clear();
  const std::string rel = "audio/sounds.json";
  if (!memory_.count(rel) && !std::filesystem::exists(root_ / rel)) return;
  Json j = ReadJson(rel);
  if (!j.is_object()) Fail(DisplayName(rel) + ": expected an object of sounds by name");
  for (auto it = j.begin(); it != j.end(); ++it) sounds_.insert(it.key());
}

bool AssetCache::HasSound(std::string_view name) {
  if (acceptAllMedia_) return true;
  if (!soundsLoaded_) LoadSoundList();
  return sounds_.count(name) > 0;
}

std::shared_ptr<const SceneDocument> AssetCache::Scene(const std::string& rel) {
  return std::make_shared<const SceneDocument>(CompileScene(ReadJson(rel), DisplayName(rel), registry_, *this));
}

}  // namespace gl
