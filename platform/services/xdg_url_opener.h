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
  // Also the links whose opener has since ended in failure (no mail program, no browser).
  std::vector<std::string> TakeFailures() override;

 private:
  void Reap(bool wait);
  void Failed(const std::string& url, const std::string& why);
  DebugLog* log_;
  std::string program_;
  struct Child {
    pid_t pid;
    std::string url;
  };
  std::vector<Child> children_;  // spawned openers not yet reaped
  std::vector<std::string> failed_;
};

}  // namespace gl
