/*
 * Checks which addresses may be opened and how an accepted one reaches the program that opens it.
 * Launchers are passed in as callbacks that record their arguments, so no browser starts. The same
 * path is then followed through the device facade, with a launcher installed and in headless mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/UrlOpener.h"

namespace {

using bs::UrlOpener;

TEST(UrlOpenerTest, OnlyWellFormedWebAddressesPass) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.com/app?id=1&x=2#top", true},
      {"http://example.com", true},
      {"HTTPS://Example.com:8443/a", true},
      {"https://user@host/x", true},
      {"https://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nrm -rf", false},
      {"https://example.com/\t", false},
      {"https://exa\xC3\xA9mple.com", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://[]/", false},
      {"httpsx://example.com", false},
      {"", false},
  };
  // The scheme compares without regard to case, and a host is required: a port alone or empty
  // brackets do not count as one. Spaces, control characters and non-ASCII bytes are refused
  // anywhere in the address.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(UrlOpener::IsOpenable(c.url, why), c.ok) << c.url << " " << why;
    // Only a refusal has to give a reason.
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.url;
    }
  }
}

TEST(UrlOpenerTest, AGoodAddressIsOneArgumentOfTheOpener) {
  std::vector<std::vector<std::string>> launched;
  auto launcher = [&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  };
  // Quotes, & ; and $( ) mean something to a shell. The address must still arrive unchanged as one
  // argument, with no quoting or splitting.
  const std::string url = "https://example.com/page?a=1&b='2';$(x)";
  EXPECT_TRUE(UrlOpener::Open(url, launcher));
  // Fatal on failure, because the next line indexes the first element.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));

  for (const char* bad : {"file:///tmp/x", "javascript:alert(1)", "https://a.com/x y", "https://a.com/\n"}) {
    bs::LogCapture log;
    EXPECT_FALSE(UrlOpener::Open(bad, launcher)) << bad;
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "refused")) << bad;
  }
  EXPECT_EQ(launched.size(), 1u) << "nothing refused reached the launcher";
}

TEST(UrlOpenerTest, AnOpenerThatFailsToStartIsAnErrorLine) {
  bs::LogCapture log;
  // A launcher returning false makes Open fail with its own message. Spawn, called directly below,
  // reports a program that does not exist with a different one.
  EXPECT_FALSE(UrlOpener::Open("https://example.com", [](const std::vector<std::string>&) { return false; }));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "could not start"));
  EXPECT_FALSE(UrlOpener::Spawn({"bankshot-no-such-program-here"}));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "cannot start"));
}

TEST(UrlOpenerTest, TheDeviceGoesThroughItsLauncherOrRecordsWhenHeadless) {
  bs::Device::Reset();
  std::vector<std::string> launched;
  // The callback refers to a local vector, so it must not be called after this test returns.
  bs::Device::SetUrlLauncher([&](const std::vector<std::string>& argv) {
    launched = argv;
    return true;
  });
  EXPECT_TRUE(bs::Device::OpenUrl("https://example.com/a"));
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", "https://example.com/a"}));

  launched.clear();
  bs::Device::SetHeadless(true);
  bs::LogCapture log;
  // Headless, an accepted address counts as opened and is recorded instead of launched. The
  // address check still applies, so the refused one leaves no record.
  EXPECT_TRUE(bs::Device::OpenUrl("https://example.com/b"));
  EXPECT_FALSE(bs::Device::OpenUrl("javascript:void(0)"));
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(bs::Device::openedUrls(), (std::vector<std::string>{"https://example.com/b"}));
  bs::Device::Reset();
}

}  // namespace
