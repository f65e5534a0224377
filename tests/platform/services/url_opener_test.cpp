// The desktop's link opener: a link that no program could take is kept for the
// game to tell the player, whether the opener could not start or ended in failure.
#include "platform/services/xdg_url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Asks for failures until the opener has had time to end.
std::vector<std::string> FailuresWithin(gl::XdgUrlOpener& opener, int tries = 200) {
  std::vector<std::string> all;
  for (int i = 0; i < tries && all.empty(); ++i) {
    for (auto& u : opener.TakeFailures()) all.push_back(u);
    if (all.empty()) ::usleep(10 * 1000);
  }
  return all;
}

TEST(UrlOpener, AnOpenerThatEndsInFailureIsReportedOnce) {
  gl::MemoryLog log;
  gl::XdgUrlOpener opener(&log, "false");  // as xdg-open with nothing to take a mailto: link
  opener.Open("mailto:help@example.org");
  const auto failed = FailuresWithin(opener);
  ASSERT_EQ(failed, std::vector<std::string>{"mailto:help@example.org"});
  EXPECT_TRUE(opener.TakeFailures().empty()) << "said once";
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("mailto:help@example.org"), std::string::npos) << log.lines.back();
}

TEST(UrlOpener, AnOpenerThatSucceedsIsNoFailureAndOneThatCannotStartIs) {
  gl::MemoryLog log;
  gl::XdgUrlOpener works(&log, "true");
  works.Open("https://example.org/");
  ::usleep(100 * 1000);
  EXPECT_TRUE(FailuresWithin(works, 20).empty());
  gl::XdgUrlOpener missing(&log, "/nonexistent/opener");
  missing.Open("https://example.org/");
  EXPECT_EQ(missing.TakeFailures(), std::vector<std::string>{"https://example.org/"});
  gl::XdgUrlOpener refused(&log, "true");
  refused.Open("--help");
  EXPECT_EQ(refused.TakeFailures(), std::vector<std::string>{"--help"}) << "a link read as an option is refused";
}

}  // namespace
