/*
 * Starts one child process per link and returns without waiting for it. Each Open first collects
 * children that have finished; the destructor waits for the rest.
 */
#include "platform/services/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace gl {

XdgUrlOpener::~XdgUrlOpener() { Reap(true); }

void XdgUrlOpener::Reap(bool wait) {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [wait](pid_t pid) {
                                   int status = 0;
                                   // WNOHANG gives 0 for a child still running, so its pid stays
                                   // listed for a later call.
                                   pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
                                   return done == pid || done < 0;
                                 }),
                  children_.end());
}

void XdgUrlOpener::Open(const std::string& url) {
  Reap(false);
  auto tell = [this](const std::string& line) {
    if (log_) log_->Line(line);
  };
  // An embedded NUL would cut the link short in argv.
  if (url.empty() || url[0] == '-' || url.find('\0') != std::string::npos) {
    tell("not opening \"" + url + "\": a link must not be empty or start with \"-\"");
    return;
  }
  // argv needs writable char pointers and url is const, so both strings are copied.
  std::string program = program_, link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0) {
    tell("could not open \"" + url + "\": " + program + ": " + std::strerror(err));
    return;
  }
  children_.push_back(pid);
}

}  // namespace gl
