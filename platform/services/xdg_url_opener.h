// The desktop's URL opener: hands a link to `xdg-open`, which gives it to the
// user's mail program or browser.
//
// Easy to break: the link goes to xdg-open as ONE argument of a spawned
// program, never through a shell, so nothing in a link (spaces, quotes, ";",
// "$(...)") is ever run; a link that starts with "-" would read as an option
// and is refused.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/services/services.h"

namespace gl {

class XdgUrlOpener : public UrlOpener {
 public:
  // `log` hears of links that could not be handed over; may be null.
  explicit XdgUrlOpener(DebugLog* log, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}
  ~XdgUrlOpener() override;
  void Open(const std::string& url) override;

 private:
  void Reap(bool wait);
  DebugLog* log_;
  std::string program_;
  std::vector<pid_t> children_;  // spawned openers not yet reaped
};

}  // namespace gl
