// Services of the platform that the game reaches through its scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

class ProgressStore;
class AudioDevice;
class AdService;

class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void Line(std::string_view text) = 0;
};

// Keeps the lines; the headless front end and tests read them.
class MemoryLog : public DebugLog {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

enum class PlatformId { Desktop, Android, IPhone };

// Escapes text for a URL query: unreserved characters stay, all else is %XX.
std::string EscapeUrl(std::string_view text);

struct Services {
  ProgressStore* store = nullptr;
  DebugLog* log = nullptr;
  UrlOpener* url = nullptr;
  AudioDevice* audio = nullptr;
  AdService* ads = nullptr;  // the engine stands in one that never answers when none is given
  PlatformId platform = PlatformId::Desktop;
};

}  // namespace gl
