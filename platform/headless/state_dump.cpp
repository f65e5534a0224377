/*
 * Reads a scene into JSON and lays that JSON out as text by hand. DumpState gathers the step's
 * figures and takes its objects from DumpScene, which calls DumpBehaviour for each behaviour;
 * WriteState passes a finished dump through StateText to a file. StateText looks up the keys the
 * dump functions write, so a key renamed on one side must be renamed on the other.
 */
#include "platform/headless/state_dump.h"

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/output_path.h"

namespace gl {

namespace {

Json DumpBehaviour(const Behaviour& b) {
  Json out;
  out["type"] = b.type() ? b.type()->name : "?";
  out["enabled"] = b.enabled;
  Json fields = Json::object(), state = Json::object();
  if (b.type())
    for (const FieldInfo& f : b.type()->fields) {
      // A field without a dump function is left out of both groups.
      if (!f.dump) continue;
      (f.settable() ? fields : state)[f.name] = f.dump(b);
    }
  out["fields"] = std::move(fields);
  out["state"] = std::move(state);
  return out;
}

}  // namespace

Json DumpScene(const Scene& scene) {
  Json objects = Json::array();
  for (const auto& o : scene.objects()) {
    if (o->destroyPending()) continue;
    Json obj;
    obj["path"] = DumpObjectPath(o.get());
    obj["active"] = o->activeInHierarchy();
    Vec3 p = o->Position();
    obj["position"] = Codec<Vec3>::Dump(p);
    Json behaviours = Json::array();
    for (const auto& b : o->behaviours()) behaviours.push_back(DumpBehaviour(*b));
    obj["behaviours"] = std::move(behaviours);
    objects.push_back(std::move(obj));
  }
  return Json{{"objects", std::move(objects)}};
}

Json DumpState(Engine& engine, std::uint64_t step, const RunFigures& figures) {
  Json out;
  out["format"] = kStateDumpFormat;  // the mark that lets a later run replace this dump
  out["step"] = step;
  out["scene"] = engine.hasScene() ? engine.scene().buildIndex() : -1;
  out["timeScale"] = engine.clock().timeScale;
  out["hash"] = HashText(engine.StateHash());
  // With no scene the dump stops here, with scene at -1 and neither run nor objects.
  if (!engine.hasScene()) return out;
  // An empty function leaves run out. It gets the scene non-const, so the hash above is taken
  // before it runs and the objects below after.
  if (figures) out["run"] = figures(engine.scene());
  out["objects"] = DumpScene(engine.scene())["objects"];
  return out;
}

std::string StateText(const Json& dump) {
  // A label with broken UTF-8 must not cost the whole dump.
  auto text = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // A const json must hold the key it is asked for, so the key has to be there before this is
  // called.
  auto entry = [&](const Json& j, const char* key) { return std::string("\"") + key + "\": " + text(j[key]); };
  std::string out = "{";
  bool first = true;
  // This list sets the order in the text, since nlohmann's json sorts its keys by name. Another
  // top-level key, objects aside, would not be written.
  for (const char* key : {"format", "step", "scene", "timeScale", "hash", "run"})
    if (dump.contains(key)) out += std::string(first ? "\n  " : ",\n  ") + entry(dump, key), first = false;
  if (dump.contains("objects")) {
    out += std::string(first ? "\n" : ",\n") + "  \"objects\": [";
    const Json& objects = dump["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const Json& o = objects[i];
      out += std::string(i ? ",\n" : "\n") + "    {" + entry(o, "path") + ", " + entry(o, "active") + ", " + entry(o, "position") +
             ", \"behaviours\": [";
      const Json& behaviours = o["behaviours"];
      for (std::size_t k = 0; k < behaviours.size(); ++k) {
        const Json& b = behaviours[k];
        out += std::string(k ? "," : "") + "\n      {" + entry(b, "type") + ", " + entry(b, "enabled") + ", " + entry(b, "fields") +
               ", " + entry(b, "state") + "}";
      }
      out += "]}";
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

void WriteState(const std::string& path, const Json& dump) {
  if (std::string error = WriteOutputFile(path, OutputKind::kStateDump, StateText(dump)); !error.empty()) throw DataError(error);
}

}  // namespace gl
