// The browser's URL opener: the store page in a new tab, a mail link through
// the browser's own handler.
//
// Easy to break: only http, https and mailto links are opened; a "javascript:"
// or "data:" link would run in the game's page and is refused.
#pragma once

#include <string>

#include "platform/services/services.h"

namespace gl {

class WebUrlOpener : public UrlOpener {
 public:
  // `log` hears of links that were refused; may be null.
  explicit WebUrlOpener(DebugLog* log) : log_(log) {}
  void Open(const std::string& url) override;

  // The scheme is one the browser may open for the game.
  static bool Openable(const std::string& url);

 private:
  DebugLog* log_;
};

}  // namespace gl
