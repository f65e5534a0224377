// Names of assets that scene data refers to, and the source that resolves them.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gl {

struct ObjectTemplate;
struct AnimController;
struct Clip;

using TemplateRef = std::shared_ptr<const ObjectTemplate>;
using ControllerRef = std::shared_ptr<const AnimController>;
using ClipRef = std::shared_ptr<const Clip>;

// A picture by the name of its art file, "characters/detective".
struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
  bool empty() const { return name.empty(); }
};

// A sound by its name in the sound list, "shot_pistol".
struct Sound {
  std::string name;
  friend bool operator==(const Sound&, const Sound&) = default;
};

// Thrown while reading scene data; the loader adds the file, object and field.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How big a document may be. Each limit sits far above what the game ships (the
// run scene: about 170 objects, 4 behaviours on its busiest object, lists of 14,
// 14 levels of JSON, names under 40 characters) and far below what would stall
// a load or a step: a document past one is a mistake or an attack, and gets a
// message naming the limit instead of a crash, a hang or a quadratic sweep.
namespace limits {
inline constexpr std::size_t kDocumentBytes = 4 * 1024 * 1024;
inline constexpr int kJsonDepth = 256;          // nesting of [ and { in one document
inline constexpr int kObjectDepth = 64;         // levels of "children" below a root
inline constexpr std::size_t kObjects = 10000;  // objects in one document, template copies included
inline constexpr std::size_t kBehaviours = 32;  // behaviours on one object
inline constexpr std::size_t kListEntries = 4096;
inline constexpr std::size_t kNameLength = 128;  // pictures, sounds, templates, animations, clips
}  // namespace limits

// Throws DataError unless `name` can name an asset without leaving the asset
// folder: letters, digits, "_" and "-", folders split by single "/", no "..",
// no leading "/", at most limits::kNameLength characters. `what` is "picture",
// "sound", "template" and so on, for the message.
void CheckAssetName(std::string_view name, const char* what);

// Why the document at `path` cannot be read, said after its name ("cannot read
// the file: it is a link that loops", "...: it is a folder, not a document",
// "...: it is a pipe, not a plain file"), or "" when it is a plain file that opens.
// Asked with error codes only: no file-system fault ever escapes as an exception.
std::string WhyNotReadable(const std::string& path);

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Each throws DataError naming what is missing or broken.
  virtual TemplateRef Template(std::string_view name) = 0;
  virtual ControllerRef Controller(std::string_view name) = 0;
  virtual ClipRef ClipDocument(std::string_view name) = 0;
  virtual bool HasPicture(std::string_view name) = 0;
  virtual bool HasSound(std::string_view name) = 0;
  // A table document by name ("items" is tables/items.json), read once.
  virtual std::shared_ptr<const nlohmann::json> TableDocument(std::string_view name) = 0;
  // The bit of a contact layer named in contact_layers.json ("Default" is 0).
  virtual int ContactLayerIndex(std::string_view name) = 0;
};

}  // namespace gl
