#include "platform/web/web_url_opener.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

namespace {

// A mail link goes through the page's own location (the browser hands it to
// the mail program and the page stays); any other link opens a new tab, with
// no way back into the game's page. Called from a frame shortly after the tap
// that pressed the button, inside the browser's window for opening tabs.
EM_JS(void, gravelock_open_link, (const char* url, int mail), {
  const link = UTF8ToString(url);
  if (mail) window.location.href = link;
  else window.open(link, "_blank", "noopener");
});

}  // namespace

namespace gl {

bool WebUrlOpener::Openable(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme.size() < url.size() && (scheme == "https" || scheme == "http" || scheme == "mailto");
}

void WebUrlOpener::Open(const std::string& url) {
  if (!Openable(url) || url.find('\0') != std::string::npos) {
    if (log_) log_->Line("not opening \"" + url + "\": only http, https and mailto links are opened");
    return;
  }
  gravelock_open_link(url.c_str(), url.compare(0, 7, "mailto:") == 0 ? 1 : 0);
}

}  // namespace gl
