/*
 * Drives the sign-in step of the loading scene in game time, with a local HTTPS server supplying
 * the version reply and GameServices playing back a configured sign-in outcome. Launch sets the
 * server's reply, then builds a StartupScene whose version checker points at that server. The
 * tests advance it with RunUntil and read the results from the stored "Id", the design events, the
 * status lines and the time the level took over. A sign-in outcome has to be set before SignIn is
 * called, and TearDown resets it because it is held statically.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/net/HttpsTestServer.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/services/GameServices.h"
#include "startup/StartupScene.h"
#include "support/SavesFolder.h"

namespace {

using test::HttpsTestServer;
using test::TestCertificate;

struct GooglePlayGameServiceTest : ::testing::Test {
  test::SavesFolder saves{"gpgs"};
  HttpsTestServer server{TestCertificate::Get("trusted")};

  void TearDown() override { bs::GameServices::Reset(); }

  // Returns the scene as a temporary, so it is built directly in the caller's variable. Its level
  // callbacks hold a pointer to it, which a move would leave dangling.
  test::StartupScene Launch(const std::string& reply) {
    server.SetReply({200, reply});
    return test::StartupScene([&](KX::VersionChecker& checker) {
      checker.serverUrl = server.url();
      checker._currentVersion = 3;
      checker.http.caFile = TestCertificate::Get("trusted").cert.string();
    });
  }
};

// No download link: the version check goes straight on to the identity step, which the guest login
// needs.
constexpr const char* kNoLink = R"({"server_version": 3})";
// An optional update: the version check stops at the panel, so the sign-in decides.
constexpr const char* kOptionalUpdate =
    R"({"server_version": 4, "download_link": "https://x.example/a", "mandatory_status": "0"})";

TEST_F(GooglePlayGameServiceTest, AFreshInstallPlaysAsGuestAndTheNextLaunchSkipsTheSignIn) {
  const std::string guest = "Login As Guest " + bs::Device::UniqueIdentifier();
  {
    auto first = Launch(kNoLink);
    first.RunUntil(0.2);
    EXPECT_TRUE(first.ui()._gpgsPanel->activeSelf());
    first.RunUntil(1);
    EXPECT_TRUE(first.levelAt);
    EXPECT_EQ(first.designEvents(), std::vector<std::string>{guest});
  }
  EXPECT_EQ(bs::PlainPrefs::GetString("Id"), bs::Device::UniqueIdentifier());
  bs::PlainPrefs::Save();
  test::SavesFolder::Restart();
  auto second = Launch(kNoLink);
  second.RunUntil(0.2);
  EXPECT_FALSE(second.ui()._gpgsPanel->activeSelf());
  second.RunUntil(1);
  EXPECT_TRUE(second.levelAt);
  EXPECT_TRUE(second.designEvents().empty());
}

TEST_F(GooglePlayGameServiceTest, ASignInEndsWithThePlayerIdOrAsGuest) {
  struct Case {
    const char* name;
    bs::SignInStatus outcome;
    float delay;         // game seconds until the completion
    std::string id;      // stored afterwards; empty: none
    std::string status;  // the status line just after the completion
    double levelAt;      // game time the level took over
  };
  const std::string device = "the device id";
  // Signing in at 0.2 s: the fallback loads the level 5.5 s later unless a guest load came first.
  const Case cases[] = {
      {"success", bs::SignInStatus::Success, 1, "player-7", "Signed In successfully....", 5.7},
      {"cancelled", bs::SignInStatus::Canceled, 1, device, "Signing In....", 1.7},
      {"failed", bs::SignInStatus::InternalError, 1, device, "Signing In....", 1.7},
      {"after the level loaded", bs::SignInStatus::Success, 20, "", "", 5.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(saves.path());  // a fresh installation
    test::SavesFolder::Restart();
    bs::GameServices::SetSettings({c.outcome, c.delay, "player-7"});
    auto launch = Launch(kOptionalUpdate);
    launch.RunUntil(0.2);
    launch.gpgs().SignIn();
    EXPECT_EQ(launch.ui()._loadingText->text, "Signing In....");
    // Three frames past the completion. A guest load asked for at 1.2 s waits until 1.7 s, so at
    // 1.25 s the loading scene is still there to show its line.
    launch.RunUntil(0.2 + c.delay + 0.05);
    if (!c.status.empty()) {
      EXPECT_EQ(launch.statusLines.back(), c.status);
    }
    // Runs past 20.2 s, where the late sign-in completes, to show that it stores no id and sends
    // no event once the level is up.
    launch.RunUntil(25);
    ASSERT_TRUE(launch.levelAt);
    EXPECT_NEAR(*launch.levelAt, c.levelAt, 0.05);
    EXPECT_EQ(launch.levelLoads, 1);  // the 5 s routine's second ask is ignored
    const std::string id = c.id == device ? bs::Device::UniqueIdentifier() : c.id;
    EXPECT_EQ(bs::PlainPrefs::GetString("Id"), id);
    std::vector<std::string> events;
    if (c.id == device) events = {"Login As Guest " + id};
    if (c.id == "player-7") events = {"GPGS Login : player-7"};
    EXPECT_EQ(launch.designEvents(), events);
  }
}

}  // namespace
