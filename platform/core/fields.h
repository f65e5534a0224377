// Field tables: what scene documents may set on a behaviour, and the run state
// it keeps, declared once next to its fields. The loader, the state hash, the
// state dump and the tests all read this table.
//
//   void PlayerManager::Describe(Fields<PlayerManager>& f) {
//     f.Value("startingSpeed", &PlayerManager::startingSpeed);      // tuning, set by documents
//     f.Ref("monster", &PlayerManager::monster).Required();         // a missing link fails the load
//     f.State("health", &PlayerManager::health_);                   // run state: hashed and dumped, never set
//     f.Operation("StartDodgingAnim", &PlayerManager::StartDodgingAnim);
//   }
//
// Easy to break: run state that is not in the table is invisible to the hash,
// so a replay can drift without any check noticing. Put it in with State().
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/state_hash.h"

namespace gl {

using Json = nlohmann::json;

// What a field parser may ask while reading one document.
struct FieldContext {
  AssetSource* assets = nullptr;
  // Index of the object at `path`, counted from the document root; throws DataError.
  std::function<int(std::string_view path)> findObject;
  // Whether the object at that index carries a behaviour passing `accepts`.
  std::function<bool(int index, const std::function<bool(const Behaviour&)>& accepts)> objectHas;
  // Whether a behaviour on the object at that index declares the named operation.
  std::function<bool(int index, std::string_view operation)> objectHasOperation;
};

template <class M>
using MemberSetter = std::function<void(M&, Object* const* nodes)>;

// Codec<M>: how a field of type M is read from a document and added to the hash.
template <class M, class Enable = void>
struct Codec;

namespace codec_detail {
[[noreturn]] void Fail(const std::string& message);
std::string TypeName(const Json& j);
// A document's number as a float or int: not NaN or infinite, and within the
// type's range, else DataError (a cast of an out-of-range value is undefined).
float ReadFloat(const Json& j);
int ReadInt(const Json& j);
// A float as the shortest decimal that reads back as the same float (0.97, not 0.9700000286).
Json ShortFloat(float v);
// Every number of `j` (itself, or the entries of a list, at any depth) lies in
// [lo, hi], else DataError saying the range.
void CheckRange(const Json& j, double lo, double hi);
// The list `j` has one entry for each entry of the table document `table`,
// else DataError saying both counts.
void CheckOnePerEntry(const Json& j, AssetSource& assets, const std::string& table);
}  // namespace codec_detail

template <>
struct Codec<int> {
  static MemberSetter<int> Parse(const Json& j, FieldContext&) {
    int v = codec_detail::ReadInt(j);
    return [v](int& m, Object* const*) { m = v; };
  }
  static void Hash(const int& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const int& m) { return m; }
};

template <>
struct Codec<float> {
  static MemberSetter<float> Parse(const Json& j, FieldContext&) {
    float v = codec_detail::ReadFloat(j);
    return [v](float& m, Object* const*) { m = v; };
  }
  static void Hash(const float& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const float& m) { return codec_detail::ShortFloat(m); }
};

template <>
struct Codec<bool> {
  static MemberSetter<bool> Parse(const Json& j, FieldContext&) {
    if (!j.is_boolean()) codec_detail::Fail("expected true or false, got " + codec_detail::TypeName(j));
    bool v = j.get<bool>();
    return [v](bool& m, Object* const*) { m = v; };
  }
  static void Hash(const bool& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const bool& m) { return m; }
};

template <>
struct Codec<std::string> {
  static MemberSetter<std::string> Parse(const Json& j, FieldContext&) {
    if (!j.is_string()) codec_detail::Fail("expected text, got " + codec_detail::TypeName(j));
    std::string v = j.get<std::string>();
    return [v](std::string& m, Object* const*) { m = v; };
  }
  static void Hash(const std::string& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const std::string& m) { return m; }
};

template <>
struct Codec<Vec2> {
  static MemberSetter<Vec2> Parse(const Json& j, FieldContext&);
  static void Hash(const Vec2& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const Vec2& m) { return Json::array({codec_detail::ShortFloat(m.x), codec_detail::ShortFloat(m.y)}); }
};

template <>
struct Codec<Vec3> {
  static MemberSetter<Vec3> Parse(const Json& j, FieldContext&);
  static void Hash(const Vec3& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const Vec3& m) {
    return Json::array({codec_detail::ShortFloat(m.x), codec_detail::ShortFloat(m.y), codec_detail::ShortFloat(m.z)});
  }
};

template <>
struct Codec<Color> {
  static MemberSetter<Color> Parse(const Json& j, FieldContext&);
  static void Hash(const Color& m, StateHasher& h) { h.Add(m); }
  static Json Dump(const Color& m);
};

template <>
struct Codec<Sprite> {
  static MemberSetter<Sprite> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const Sprite& m, StateHasher& h) { h.Add(m.name); }
  static Json Dump(const Sprite& m) { return m.name.empty() ? Json() : Json(m.name); }
};

template <>
struct Codec<Sound> {
  static MemberSetter<Sound> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const Sound& m, StateHasher& h) { h.Add(m.name); }
  static Json Dump(const Sound& m) { return m.name; }
};

template <>
struct Codec<TemplateRef> {
  static MemberSetter<TemplateRef> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const TemplateRef&, StateHasher&) {}
  static Json Dump(const TemplateRef& m);
};

template <>
struct Codec<ControllerRef> {
  static MemberSetter<ControllerRef> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const ControllerRef&, StateHasher&) {}
  static Json Dump(const ControllerRef& m);
};

template <>
struct Codec<ClipRef> {
  static MemberSetter<ClipRef> Parse(const Json& j, FieldContext& ctx);
  static void Hash(const ClipRef&, StateHasher&) {}
  static Json Dump(const ClipRef& m);
};

// An object by its path from the document root ("Canvas/Health/Icon0"), or null.
int ParseObjectPath(const Json& j, FieldContext& ctx);
// The path of a live object from its scene's root ("Player/Camera"), or null.
Json DumpObjectPath(const Object* object);

template <>
struct Codec<Ref<Object>> {
  static MemberSetter<Ref<Object>> Parse(const Json& j, FieldContext& ctx) {
    int index = ParseObjectPath(j, ctx);
    return [index](Ref<Object>& m, Object* const* nodes) { m = index < 0 ? nullptr : nodes[index]; };
  }
  static void Hash(const Ref<Object>&, StateHasher&) {}
  static Json Dump(const Ref<Object>& m) { return DumpObjectPath(m.get()); }
};

// A behaviour of the given kind on the object at a path.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
  static MemberSetter<Ref<T>> Parse(const Json& j, FieldContext& ctx) {
    int index = ParseObjectPath(j, ctx);
    if (index >= 0 &&
        !ctx.objectHas(index, [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; }))
      codec_detail::Fail("object \"" + j.get<std::string>() + "\" has no behaviour of the kind this field needs");
    return [index](Ref<T>& m, Object* const* nodes) { m = index < 0 ? nullptr : nodes[index]->Get<T>(); };
  }
  static void Hash(const Ref<T>&, StateHasher&) {}
  static Json Dump(const Ref<T>& m) { return DumpObjectPath(m ? &m->object() : nullptr); }
};

template <class E>
struct Codec<std::vector<E>> {
  static MemberSetter<std::vector<E>> Parse(const Json& j, FieldContext& ctx) {
    if (!j.is_array()) codec_detail::Fail("expected a list, got " + codec_detail::TypeName(j));
    if (j.size() > limits::kListEntries)
      codec_detail::Fail("a list of " + std::to_string(j.size()) + " entries; at most " +
                         std::to_string(limits::kListEntries) + " are allowed");
    std::vector<MemberSetter<E>> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        items.push_back(Codec<E>::Parse(j[i], ctx));
      } catch (const DataError& e) {
        codec_detail::Fail("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    return [items = std::move(items)](std::vector<E>& m, Object* const* nodes) {
      m.clear();
      m.resize(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) items[i](m[i], nodes);
    };
  }
  static void Hash(const std::vector<E>& m, StateHasher& h) {
    h.Add(static_cast<std::uint64_t>(m.size()));
    for (auto& e : m) Codec<E>::Hash(e, h);
  }
  static Json Dump(const std::vector<E>& m) {
    Json out = Json::array();
    for (auto& e : m) out.push_back(Codec<E>::Dump(e));
    return out;
  }
};

struct FieldInfo {
  std::string name;
  std::function<FieldSetter(const Json&, FieldContext&)> parse;  // empty for run state
  std::function<void(const Behaviour&, StateHasher&)> hash;      // empty for references
  std::function<Json(const Behaviour&)> dump;
  int atLeast = 0;        // lists: fewest entries
  bool required = false;  // a document that leaves it unset (or null) does not load
  bool settable() const { return static_cast<bool>(parse); }
};

struct OperationInfo {
  std::string name;
  std::function<void(Behaviour&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Behaviour>()> make;
  std::unique_ptr<Behaviour> prototype;  // for kind tests at load time
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Whether the kind has a start or a frame update of its own: the scene never
  // visits, step after step, behaviours (a hidden menu's pictures) that have neither.
  bool hasStart = true, hasFrame = true;
  std::size_t slot = 0;  // its place in the registry, for tables kept by type

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

class FieldBuilder {
 public:
  explicit FieldBuilder(FieldInfo& f) : f_(f) {}
  FieldBuilder& AtLeast(int n) {
    f_.atLeast = n;
    return *this;
  }
  // The behaviour cannot work without it: the document must set it, and not to null.
  FieldBuilder& Required() {
    f_.required = true;
    return *this;
  }
  // The numbers the game can compute with: a document's value outside [lo, hi]
  // (or an entry of its list outside it) does not load.
  FieldBuilder& Range(double lo, double hi) {
    f_.parse = [parse = std::move(f_.parse), lo, hi](const Json& j, FieldContext& ctx) {
      codec_detail::CheckRange(j, lo, hi);
      return parse(j, ctx);
    };
    return *this;
  }

  // A per-entry list: one entry for each entry of the table document `table`
  // (the list of that name in tables/<table>.json), so content added to the
  // table cannot go unnoticed by a list that forgot it.
  FieldBuilder& OnePerEntryOf(std::string table) {
    f_.parse = [parse = std::move(f_.parse), table = std::move(table)](const Json& j, FieldContext& ctx) {
      if (j.is_array() && ctx.assets) codec_detail::CheckOnePerEntry(j, *ctx.assets, table);
      return parse(j, ctx);
    };
    return *this;
  }

 private:
  FieldInfo& f_;
};

template <class T>
class Fields {
 public:
  explicit Fields(TypeInfo& info) : info_(info) {}

  template <class M>
  FieldBuilder Value(const char* name, M T::*member) {
    return Add(name, member, true);
  }
  template <class M>
  FieldBuilder Ref(const char* name, M T::*member) {
    return Add(name, member, false);
  }
  template <class M>
  FieldBuilder Refs(const char* name, std::vector<M> T::*member) {
    return Add(name, member, false);
  }
  // Run state: hashed and dumped, never set by a document.
  template <class M>
  void State(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.hash = [member](const Behaviour& b, StateHasher& h) { Codec<M>::Hash(static_cast<const T&>(b).*member, h); };
    f.dump = [member](const Behaviour& b) { return Codec<M>::Dump(static_cast<const T&>(b).*member); };
    info_.fields.push_back(std::move(f));
  }
  void Operation(const char* name, void (T::*fn)()) {
    info_.operations.push_back({name, [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); }});
  }

 private:
  template <class M>
  FieldBuilder Add(const char* name, M T::*member, bool hashed) {
    FieldInfo f;
    f.name = name;
    f.parse = [member](const Json& j, FieldContext& ctx) -> FieldSetter {
      auto set = Codec<M>::Parse(j, ctx);
      return [member, set = std::move(set)](Behaviour& b, Object* const* nodes) {
        set(static_cast<T&>(b).*member, nodes);
      };
    };
    if (hashed)
      f.hash = [member](const Behaviour& b, StateHasher& h) { Codec<M>::Hash(static_cast<const T&>(b).*member, h); };
    f.dump = [member](const Behaviour& b) { return Codec<M>::Dump(static_cast<const T&>(b).*member); };
    info_.fields.push_back(std::move(f));
    return FieldBuilder(info_.fields.back());
  }
  TypeInfo& info_;
};

// Behaviour kinds by the names scene documents use.
class TypeRegistry {
 public:
  template <class T>
  void Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->make = [] { return std::make_unique<T>(); };
    info->prototype = std::make_unique<T>();
    // A kind that declares no update of its own names the base's.
    info->hasStart = !std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>;
    info->hasFrame = !std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>;
    Fields<T> f(*info);
    T::Describe(f);
    Insert(std::move(info));
  }
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

 private:
  void Insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // By C++ type: a behaviour added in code is looked up here, and comparing
  // type names one registered type after another cost a string compare each.
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Throws DataError naming the first behaviour of the tree that leaves a required
// field unset: "<tree's file>: object "Player" > PlayerManager.monster: ...".
void CheckRequired(const ObjectTemplate& tree);

// Calls a named operation on every behaviour of the object that declares it
// (animation events and buttons). Returns false when none does.
bool CallOperation(Object& object, std::string_view name);

// --- Records: small structs read from a JSON object through a table of their own ---
// A struct that lists its fields the way a behaviour does becomes a field kind,
// so per-map lists and data tables are all written alike:
//
//   struct MapStyle {
//     static void Describe(RecordFields<MapStyle>& f) {
//       f.Value("block", &MapStyle::block).Required();
//       f.Value("floors", &MapStyle::floors);
//     }
//   };
//   f.Value("mapStyles", &BlockSpawner::mapStyles);  // a std::vector<MapStyle>
//
// Easy to break: a record is read whole. A key its table does not know fails
// the load; a field left out takes the struct's default, never a value from
// before.
template <class T>
class RecordFields {
 public:
  struct Field {
    std::string name;
    std::function<MemberSetter<T>(const Json&, FieldContext&)> parse;
    std::function<void(const T&, StateHasher&)> hash;  // empty for references
    std::function<Json(const T&)> dump;
    bool required = false;  // left out or null, the record does not load
  };
  class Builder {
   public:
    explicit Builder(Field& f) : f_(f) {}
    Builder& Required() {
      f_.required = true;
      return *this;
    }
    // As FieldBuilder::Range: a value outside [lo, hi] does not load.
    Builder& Range(double lo, double hi) {
      f_.parse = [parse = std::move(f_.parse), lo, hi](const Json& j, FieldContext& ctx) {
        codec_detail::CheckRange(j, lo, hi);
        return parse(j, ctx);
      };
      return *this;
    }

   private:
    Field& f_;
  };

  template <class M>
  Builder Value(const char* name, M T::*member) {
    return Add(name, member, true);
  }
  template <class M>
  Builder Ref(const char* name, M T::*member) {
    return Add(name, member, false);
  }
  const std::vector<Field>& fields() const { return fields_; }
  const Field* Find(std::string_view n) const {
    for (auto& f : fields_)
      if (f.name == n) return &f;
    return nullptr;
  }

 private:
  template <class M>
  Builder Add(const char* name, M T::*member, bool hashed) {
    Field f;
    f.name = name;
    f.parse = [member](const Json& j, FieldContext& ctx) -> MemberSetter<T> {
      auto set = Codec<M>::Parse(j, ctx);
      return [member, set = std::move(set)](T& r, Object* const* nodes) { set(r.*member, nodes); };
    };
    if (hashed) f.hash = [member](const T& r, StateHasher& h) { Codec<M>::Hash(r.*member, h); };
    f.dump = [member](const T& r) { return Codec<M>::Dump(r.*member); };
    fields_.push_back(std::move(f));
    return Builder(fields_.back());
  }
  std::vector<Field> fields_;
};

template <class T>
concept Record = requires(RecordFields<T>& f) { T::Describe(f); };

template <Record T>
const RecordFields<T>& RecordTable() {
  static const RecordFields<T> table = [] {
    RecordFields<T> f;
    T::Describe(f);
    return f;
  }();
  return table;
}

template <class T>
struct Codec<T, std::enable_if_t<Record<T>>> {
  static MemberSetter<T> Parse(const Json& j, FieldContext& ctx) {
    if (!j.is_object()) codec_detail::Fail("expected an object of fields, got " + codec_detail::TypeName(j));
    const RecordFields<T>& table = RecordTable<T>();
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!table.Find(it.key())) codec_detail::Fail("no field \"" + it.key() + "\"");
    std::vector<MemberSetter<T>> sets;
    for (const auto& f : table.fields()) {
      auto it = j.find(f.name);
      if (f.required && (it == j.end() || it->is_null())) codec_detail::Fail(f.name + ": required, and not set");
      if (it == j.end()) continue;
      try {
        sets.push_back(f.parse(*it, ctx));
      } catch (const DataError& e) {
        codec_detail::Fail(f.name + ": " + e.what());
      }
    }
    return [sets = std::move(sets)](T& m, Object* const* nodes) {
      m = T{};
      for (auto& set : sets) set(m, nodes);
    };
  }
  static void Hash(const T& m, StateHasher& h) {
    for (const auto& f : RecordTable<T>().fields())
      if (f.hash) f.hash(m, h);
  }
  static Json Dump(const T& m) {
    Json out = Json::object();
    for (const auto& f : RecordTable<T>().fields()) out[f.name] = f.dump(m);
    return out;
  }
};

}  // namespace gl
