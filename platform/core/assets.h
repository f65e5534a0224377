// Names of assets that scene data refers to, and the source that resolves them.
#pragma once

#include <memory>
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

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Each throws DataError naming what is missing or broken.
  virtual TemplateRef Template(std::string_view name) = 0;
  virtual ControllerRef Controller(std::string_view name) = 0;
  virtual ClipRef ClipDocument(std::string_view name) = 0;
  virtual bool HasPicture(std::string_view name) = 0;
  virtual bool HasSound(std::string_view name) = 0;
};

}  // namespace gl
