/*
 * Starts one program per link and learns the outcome later from its exit status. Open spawns the
 * child and remembers it; Reap, which runs first in Open and TakeFailures, collects those that
 * ended and hands the bad ones to Failed. The destructor waits for the children still running.
 */
#include "platform/services/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

extern char** environ;

namespace gl {

XdgUrlOpener::~XdgUrlOpener() { Reap(true); }

void XdgUrlOpener::Reap(bool wait) {
  std::vector<Child> running;
  for (Child& c : children_) {
    int status = 0;
    // With WNOHANG, 0 means the child still runs, so it is kept for a later pass; a result other
    // than 0 drops it from the list.
    const pid_t done = waitpid(c.pid, &status, wait ? 0 : WNOHANG);
    if (done == 0) {
      running.push_back(std::move(c));
      continue;
    }
    // xdg-open ends with a non-zero status when nothing could take the link.
    if (done == c.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      Failed(c.url, program_ + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status)) : " was stopped"));
  }
  children_ = std::move(running);
}

void XdgUrlOpener::Failed(const std::string& url, const std::string& why) {
  if (log_) log_->Line("could not open \"" + url + "\": " + why);
  failed_.push_back(url);
}

std::vector<std::string> XdgUrlOpener::TakeFailures() {
  Reap(false);
  return std::exchange(failed_, {});
}

void XdgUrlOpener::Open(const std::string& url) {
  Reap(false);
  if (url.empty() || url[0] == '-' || url.find('\0') != std::string::npos) {
    Failed(url, "a link must not be empty or start with \"-\"");
    return;
  }
  std::string program = program_;
  pid_t pid = 0;
#ifdef __EMSCRIPTEN__
  // The headless game under node starts no programs; a page opens links through WebUrlOpener.
  const int err = ENOSYS;
#else
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  // posix_spawnp returns the error number itself, so err, not errno, goes to strerror.
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
#endif
  if (err != 0) {
    Failed(url, program + ": " + std::strerror(err));
    return;
  }
  children_.push_back({pid, url});
}

}  // namespace gl
