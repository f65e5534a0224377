// Reading scene, template and animation documents. A bad document stops the
// load with one message naming the file, the object and the field; nothing of
// a half-read document ever reaches a scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/assets.h"
#include "platform/core/fields.h"
#include "platform/core/object_template.h"

namespace gl {

class TypeRegistry;

struct SceneDocument {
  std::string file;
  ObjectTemplate tree;
  std::vector<std::string> sortingLayers;
};

// Finds documents under an asset folder (or in memory, for tests) and keeps each
// one compiled once.
class AssetCache : public AssetSource {
 public:
  AssetCache(std::filesystem::path root, const TypeRegistry& registry);

  TemplateRef Template(std::string_view name) override;
  ControllerRef Controller(std::string_view name) override;
  ClipRef ClipDocument(std::string_view name) override;
  bool HasPicture(std::string_view name) override;
  bool HasSound(std::string_view name) override;
  std::shared_ptr<const Json> TableDocument(std::string_view name) override;
  int ContactLayerIndex(std::string_view name) override;

  std::shared_ptr<const SceneDocument> Scene(const std::string& relativePath);

  // A document that stands in for a file, for tests: "templates/coin.json".
  void AddDocument(const std::string& relativePath, std::string text);
  // Accept every picture and sound name without looking for files.
  void AcceptAllMedia(bool accept) { acceptAllMedia_ = accept; }

  const std::filesystem::path& root() const { return root_; }
  // The text of a document, or DataError "<file>: cannot read ...".
  std::string ReadText(const std::string& relativePath) const;
  std::string DisplayName(const std::string& relativePath) const;

 private:
  Json ReadJson(const std::string& relativePath) const;
  void LoadSoundList();

  std::filesystem::path root_;
  const TypeRegistry& registry_;
  std::map<std::string, std::string, std::less<>> memory_;
  std::map<std::string, TemplateRef, std::less<>> templates_;
  std::map<std::string, ControllerRef, std::less<>> controllers_;
  std::map<std::string, ClipRef, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> tables_;
  std::vector<std::string> contactLayers_;  // read on first use
  std::map<std::string, bool, std::less<>> pictures_;
  std::set<std::string, std::less<>> sounds_;
  bool soundsLoaded_ = false;
  bool acceptAllMedia_ = false;
  std::vector<std::string> loading_;  // templates being read, to catch a template that holds itself

  // A file as it was when read (or looked for), to tell whether it changed since.
  struct FileStamp {
    bool memory = false;
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t seconds = 0;  // the last change, as stat gives it
    std::int64_t nanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  // A scene that did not compile: its message, and every file it read, as it was.
  struct Failure {
    std::string message;
    std::map<std::string, FileStamp> read;
  };
  FileStamp StampOf(const std::string& relativePath) const;
  void Note(const std::string& relativePath) const;
  bool Present(const std::string& relativePath) const;  // records a file read while a scene compiles
  std::map<std::string, Failure, std::less<>> failures_;
  // A scene that compiled, and every file it read, as it was.
  struct Compiled {
    std::shared_ptr<const SceneDocument> document;
    std::map<std::string, FileStamp> read;
  };
  std::map<std::string, Compiled, std::less<>> compiled_;
  std::map<std::string, FileStamp>* reading_ = nullptr;
};

// Compiles a document. `file` is only used in messages.
ObjectTemplate CompileTemplate(const Json& doc, const std::string& file, const TypeRegistry& registry,
                               AssetSource& assets);
SceneDocument CompileScene(const Json& doc, const std::string& file, const TypeRegistry& registry,
                           AssetSource& assets);
AnimController ParseController(const Json& doc, const std::string& file);
Clip ParseClip(const Json& doc, const std::string& file);

}  // namespace gl
