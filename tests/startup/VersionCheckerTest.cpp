/*
 * Launches the loading scene in-process against local HTTPS servers and checks where each reply
 * leads: into a level at once, into it after a five-second fallback, or to an update panel that
 * holds the player. Launch points a fresh StartupScene at an address; RunUntil then advances game
 * time, and the tests read panel, events, status lines and log between steps. A reply must be set
 * on the server before the launch runs its first frames. Saved preferences outlive a launch, so
 * tests that need a new player clear them. The last tests parse replies and settings files without
 * a server.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/net/HttpsTestServer.h"
#include "platform/prefs/PlainPrefs.h"
#include "startup/StartupScene.h"
#include "startup/VersionResponse.h"
#include "support/SavesFolder.h"

namespace {

using Market = KX::VersionChecker::market;
using test::HttpsTestServer;
using test::TestCertificate;

const char* const kLink = "https://downloads.example.org/bankshot.apk";
const char* const kPackage = "com.example.bankshot";  // content/config/device.json

// The arguments go into the JSON text as they are, without escaping, so link and status must hold
// no quote or backslash. The status is sent as a string even when it is a number: 1 becomes "1".
std::string ReplyOf(int version, const std::string& link, const std::string& status) {
  return R"({"server_version": )" + std::to_string(version) +
         R"(, "message": "A new season is here", "download_link": ")" + link + R"(", "mandatory_status": ")" + status +
         R"("})";
}

enum class Level { AtOnce, FiveSecondsLater, Never };

struct VersionCheckerTest : ::testing::Test {
  test::SavesFolder saves{"version-check"};
  HttpsTestServer server{TestCertificate::Get("trusted")};
  HttpsTestServer stranger{TestCertificate::Get("untrusted")};

  // A launch against `url`, installed version 3, trusting only our certificate.
  test::StartupScene Launch(const std::string& url, Market market = Market::GooglePlay, double timeout = 2) {
    // The scene is built directly in the caller's variable, which matters because its level
    // callbacks hold its address. The lambda may capture by reference because the constructor
    // calls it before returning.
    return test::StartupScene([&](KX::VersionChecker& checker) {
      checker.serverUrl = url;
      checker._market = market;
      checker._currentVersion = 3;
      checker.http.caFile = TestCertificate::Get("trusted").cert.string();
      checker.http.connectTimeoutSeconds = timeout;
      checker.http.timeoutSeconds = timeout;
    });
  }
};

TEST_F(VersionCheckerTest, EveryReplyLeadsWhereTheDecisionTableSays) {
  // Reply, market and address go in; the rest is what must come out. link is compared only when
  // cancelShown is set, and logged only for FiveSecondsLater, so other rows may leave them empty.
  struct Case {
    const char* name;
    HttpsTestServer::Reply reply;
    Market market = Market::GooglePlay;
    std::string url;  // empty: the trusted server
    Level level;
    bool guest = false;               // the identity step ran for a new player
    std::optional<bool> cancelShown;  // set: the update panel is up, with or without a cancel button
    std::string link;                 // where the update button leads
    std::string logged;               // a line the failure left
  };
  const std::string refused = "https://127.0.0.1:" + std::to_string(HttpsTestServer::RefusingPort()) + "/";
  const std::string bazaar = std::string("https://cafebazaar.ir/app/") + kPackage;
  const std::string myket = std::string("https://myket.ir/app/") + kPackage;
  // Installed version 3 decides: 4 and 9 are updates, 3 and -7 are not. The optional update with
  // version 4 and status 0 for a named market, for example, shows the panel with a cancel button,
  // sends the update button to the market's address plus kPackage, and opens no level. An empty
  // link counts as no update, however large the version, and is the one row that signs the player
  // in as a guest.
  const Case cases[] = {
      {"current version with a link", {200, ReplyOf(3, kLink, "1")}, Market::GooglePlay, "", Level::AtOnce},
      {"older, mandatory, GooglePlay",
       {200, ReplyOf(4, kLink, "1")},
       Market::GooglePlay,
       "",
       Level::Never,
       false,
       false,
       kLink},
      {"older, optional, CafeBazaar",
       {200, ReplyOf(4, kLink, "0")},
       Market::CafeBazaar,
       "",
       Level::Never,
       false,
       true,
       bazaar},
      {"older, mandatory, Myket", {200, ReplyOf(9, kLink, "1")}, Market::Myket, "", Level::Never, false, false, myket},
      {"older, a market outside the enumeration",
       {200, ReplyOf(4, kLink, "0")},
       static_cast<Market>(5),
       "",
       Level::Never,
       false,
       true,
       ""},
      {"an empty link with a larger version", {200, ReplyOf(9, "", "1")}, Market::GooglePlay, "", Level::AtOnce, true},
      {"a negative server version", {200, ReplyOf(-7, kLink, "1")}, Market::GooglePlay, "", Level::AtOnce},
      {"HTTP 500", {500, "{}"}, Market::GooglePlay, "", Level::FiveSecondsLater, false, {}, "", "HTTP status 500"},
      // Only a 2xx reply is an answer, whatever a redirect's body says.
      {"a redirect whose body is a version record",
       {302, ReplyOf(9, kLink, "1")},
       Market::GooglePlay,
       "",
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "HTTP status 302"},
      {"connection refused",
       {},
       Market::GooglePlay,
       refused,
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "connection error"},
      {"a server that never answers",
       {200, "", true},
       Market::GooglePlay,
       "",
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "timed out"},
      {"malformed JSON",
       {200, R"({"server_version": 9, "download_link)"},
       Market::GooglePlay,
       "",
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "not a version record"},
      {"an empty reply", {200, ""}, Market::GooglePlay, "", Level::FiveSecondsLater, false, {}, "", "empty"},
      {"a 10 MB reply",
       {200, std::string(10 << 20, ' ')},
       Market::GooglePlay,
       "",
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "larger than 65536 bytes"},
      {"a certificate not trusted",
       {200, ReplyOf(3, kLink, "0")},
       Market::GooglePlay,
       stranger.url(),
       Level::FiveSecondsLater,
       false,
       {},
       "",
       "certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guest row saves an Id; left in place, it would make the HasKey check fail in the rows
    // after it.
    std::filesystem::remove_all(saves.path());  // a fresh installation
    test::SavesFolder::Restart();
    server.SetReply(c.reply);
    stranger.SetReply(c.reply);
    bs::LogCapture log;
    // A time-out of 1 s keeps the row without an answer short in real time. Game time is not
    // affected: that row must open its level at the same moment as a refused connection.
    auto launch = Launch(c.url.empty() ? server.url() : c.url, c.market, 1);
    // Twelve frames: the reply has been handled and the panel decided, but a level load takes
    // about half a second, so even a launch that goes straight on is still in the loading scene.
    launch.RunUntil(0.2);
    ASSERT_TRUE(launch.loading());
    EXPECT_EQ(launch.ui()._updatePanel->activeSelf(), c.cancelShown.has_value());
    if (c.cancelShown) {
      EXPECT_EQ(launch.ui()._cancelButton->activeSelf(), *c.cancelShown);
      EXPECT_EQ(launch.ui()._updateText->text, "A new season is here");
      launch.manager().UpdateButton();
      // An empty link is refused like any address that is not https.
      EXPECT_EQ(bs::Device::openedUrls(), c.link.empty() ? std::vector<std::string>{} : std::vector{c.link});
      // A shown cancel button means an optional update, reported as 0. The row with version 9 and
      // a panel gives "Update Version: 9, MandatoryStatus: 1".
      const std::string status = c.cancelShown.value() ? "0" : "1";
      EXPECT_EQ(launch.designEvents(),
                std::vector<std::string>{"Update Version: " + std::to_string(launch.checker().serverVersion()) +
                                         ", MandatoryStatus: " + status});
    }
    // 8 s is well past the fallback's 5.5 s, so a level that has not opened by then was held back
    // by the panel and is not just late.
    launch.RunUntil(8);
    switch (c.level) {
      case Level::AtOnce:
        ASSERT_TRUE(launch.levelAt);
        EXPECT_LT(*launch.levelAt, 1.0);
        break;
      case Level::FiveSecondsLater:
        // The reply lands on the second frame; the fallback waits 5 s, the load half a second more.
        ASSERT_TRUE(launch.levelAt);
        // 2 / 60 + 5.5 is about 5.533 s, and 0.05 s leaves room for three frames on either side.
        EXPECT_NEAR(*launch.levelAt, 2 / 60.0 + 5.5, 0.05);
        EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, c.logged)) << c.logged;
        break;
      case Level::Never:
        EXPECT_FALSE(launch.levelAt);  // the panel is the way on
        break;
    }
    EXPECT_EQ(launch.levelLoads, c.level == Level::Never ? 0 : 1);
    EXPECT_EQ(bs::PlainPrefs::HasKey("Id"), c.guest);
    if (c.guest) {
      EXPECT_EQ(bs::PlainPrefs::GetString("Id"), bs::Device::UniqueIdentifier());
      EXPECT_EQ(launch.designEvents(), std::vector<std::string>{"Login As Guest " + bs::Device::UniqueIdentifier()});
    }
    if (c.level == Level::FiveSecondsLater) {
      EXPECT_EQ(launch.statusLines, (std::vector<std::string>{"Loading...", "Loading....", "Loading Level 1"}));
    }
  }
  // One request per launch, that reached this server: the one-field form.
  for (const std::string& body : server.requests()) EXPECT_EQ(body, std::string("pkname=") + kPackage);
}

// With no server of the maker's set (the example address the content ships
// with, or none) nothing is asked: a first launch goes on as after a reply
// without an update, and the level opens within a second. Any other address
// is tried.
TEST_F(VersionCheckerTest, WithNoServerSetTheCheckIsSkippedAndTheLevelOpensWithinASecond) {
  for (const std::string url : {"https://bankshot.example.com/mandatory-update.php", "https://example.com/", ""}) {
    SCOPED_TRACE(url);
    test::SavesFolder::Restart();
    auto launch = Launch(url);
    launch.RunUntil(1.0);
    ASSERT_TRUE(launch.levelAt);
    // The line with four dots, seen when a server is asked, must not appear here. That shows the
    // check was skipped and not merely quick.
    EXPECT_EQ(launch.statusLines, (std::vector<std::string>{"Loading...", "Loading Level 1"}));
    EXPECT_EQ(launch.levelLoads, 1);
  }
  // The first of these hosts begins with the same letters as the example host, and the second has
  // the same word under another ending, so a loose text match would wrongly skip the check.
  for (const std::string url : {"https://example.company.com/", "https://updates.example.org/", "https://127.0.0.1/"})
    EXPECT_FALSE(KX::VersionChecker::NoServer(url)) << url;
}

// The bar is seen moving from the first frames, while the start-up waits, and
// never goes back; the level load fills the rest.
TEST_F(VersionCheckerTest, TheProgressBarMovesWhileTheStartUpWaitsAndOnlyForward) {
  auto launch = Launch("https://127.0.0.1:" + std::to_string(HttpsTestServer::RefusingPort()) + "/");
  float last = 0;
  // With the connection refused the level opens after about 5.5 s, so these times all fall in the
  // wait. The bar has to be strictly further on at each of them, yet stay below 0.5, because the
  // upper half belongs to the level load.
  for (double t : {0.1, 0.5, 1.5, 4.0}) {
    launch.RunUntil(t);
    const float shown = launch.ui().shownProgress();
    EXPECT_GT(shown, last) << t;
    EXPECT_LT(shown, 0.5f) << t;
    last = shown;
  }
  // The load's progress fills the upper half: 0.5 + 0.5 * 0.5 = 0.75. The later 0.2 would give
  // 0.6, which is less than already shown, so the bar stays.
  launch.ui().ShowProgress(0.5f);
  EXPECT_FLOAT_EQ(launch.ui().shownProgress(), 0.75f);
  launch.ui().ShowProgress(0.2f);  // a load that reports less than before
  EXPECT_FLOAT_EQ(launch.ui().shownProgress(), 0.75f);
}

// A reply could forge log lines or drive a terminal.
TEST_F(VersionCheckerTest, TheReplyIsLoggedWithItsControlCharactersEscaped) {
  server.SetReply({200, "no record\n[error] forged line\x1b[2J"});
  bs::LogCapture log;
  auto launch = Launch(server.url(), Market::GooglePlay, 1);
  launch.RunUntil(0.2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Log, "no record\\x0a[error] forged line\\x1b[2J"));
  for (const auto& entry : log.entries())
    EXPECT_EQ(entry.text.find_first_of("\n\x1b"), std::string::npos) << entry.text;
}

TEST_F(VersionCheckerTest, AnUpToDateLaunchShowsTheStatusLinesInOrder) {
  server.SetReply({200, ReplyOf(3, kLink, "0")});
  auto launch = Launch(server.url());
  // RunUntil notes a line only when it differs from the last one and stops noting once a level is
  // active, so the list is the sequence of changes.
  launch.RunUntil(2);
  EXPECT_EQ(launch.statusLines, (std::vector<std::string>{"Loading...", "Loading....", "Loading Level 1"}));
}

TEST_F(VersionCheckerTest, AnUpdateLinkThatIsNotHttpsIsRefusedAndLogged) {
  for (std::string link : {"file:///etc/passwd", "javascript:alert(1)", "http://downloads.example.org/x.apk"}) {
    SCOPED_TRACE(link);
    server.SetReply({200, ReplyOf(4, link, "1")});
    bs::LogCapture log;
    auto launch = Launch(server.url());
    launch.RunUntil(0.2);
    launch.manager().UpdateButton();
    EXPECT_TRUE(bs::Device::openedUrls().empty());
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "is not an https address"));
  }
}

TEST_F(VersionCheckerTest, CancellingAnOptionalUpdateRunsTheIdentityStepAndLoadsTheLevelOnce) {
  server.SetReply({200, ReplyOf(4, kLink, "0")});
  auto launch = Launch(server.url());
  launch.RunUntil(0.2);
  launch.manager().CancelButton();
  launch.manager().CancelButton();  // a second press asks for the same load again
  // 3 s ends before the five-second fallback could open a level, so the load seen here comes from
  // the cancel button.
  launch.RunUntil(3);
  EXPECT_TRUE(launch.levelAt);
  EXPECT_EQ(launch.levelLoads, 1);
  EXPECT_EQ(bs::PlainPrefs::GetString("Id"), bs::Device::UniqueIdentifier());
}

TEST_F(VersionCheckerTest, AMandatoryStatusThatIsNotAnIntegerLeavesTheUpdateOptional) {
  // A status that cannot be read as a number must not lock the player out, so the cancel button
  // stays and a warning tells of it.
  server.SetReply({200, ReplyOf(4, kLink, "yes")});
  bs::LogCapture log;
  auto launch = Launch(server.url());
  launch.RunUntil(0.2);
  EXPECT_TRUE(launch.ui()._cancelButton->activeSelf());
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "is not an integer"));
}

// The server's flag is an integer as text: 1 alone locks the player out of
// the game until they update; any other value leaves a way on.
TEST_F(VersionCheckerTest, OnlyTheStatusOneMakesTheUpdateMandatory) {
  struct Case {
    const char* status;
    bool cancelShown;
  };
  // 10 would pass for 1 if just the first digit were compared, and -1 if the sign were dropped.
  // The empty status is no number and leaves the update optional too.
  for (const Case& c :
       {Case{"0", true}, Case{"1", false}, Case{"2", true}, Case{"-1", true}, Case{"10", true}, Case{"", true}}) {
    SCOPED_TRACE(std::string("status \"") + c.status + "\"");
    server.SetReply({200, ReplyOf(4, kLink, c.status)});
    auto launch = Launch(server.url());
    launch.RunUntil(0.2);
    ASSERT_TRUE(launch.ui()._updatePanel->activeSelf());
    EXPECT_EQ(launch.ui()._cancelButton->activeSelf(), c.cancelShown);
  }
}

TEST(VersionResponseTest, ReadsTheFourKeysAndRefusesWrongTypes) {
  auto full = KX::VersionResponse::FromJson(
      R"({"server_version": 12, "message": "m", "download_link": "https://x/", "mandatory_status": "1", "extra": [1]})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->server_version, 12);
  EXPECT_EQ(full->message, "m");
  EXPECT_EQ(full->download_link, "https://x/");
  EXPECT_EQ(full->mandatory_status, "1");
  // An empty object is a valid record: version 0 and no link, which asks for no update.
  auto empty = KX::VersionResponse::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->server_version, 0);
  EXPECT_TRUE(empty->download_link.empty());
  EXPECT_EQ(KX::VersionResponse::FromJson(R"({"mandatory_status": 1})")->mandatory_status, "1");
  // 3000000000 is beyond the largest 32-bit int, 2147483647, and must be refused, not wrapped into
  // some other version. A number is accepted as mandatory_status and turned into text, as above,
  // but a boolean is not.
  for (const char* bad :
       {"", "[]", "null", R"({"server_version": "12"})", R"({"server_version": 3000000000})",
        R"({"server_version": -3000000000})", R"({"download_link": 5})", R"({"mandatory_status": true})"})
    EXPECT_FALSE(KX::VersionResponse::FromJson(bad)) << bad;
}

}  // namespace

namespace {

TEST(VersionCheckerSettingsTest, TheSettingsFileIsReadWholeOrNotAtAll) {
  struct Case {
    const char* text;  // nullptr: no file
    bool read;         // false: the built-in values stay, with an error line
  };
  // Rows that pair a valid currentVersion 7 with a bad maxReplyBytes show that a good value is not
  // kept when another is refused. 120.5 and 1048577 lie just past the largest values allowed, 120
  // s and 1048576 bytes. 18446744073709551615 is the largest unsigned 64-bit number, which would
  // turn into -1 in a signed one.
  const Case cases[] = {
      {R"({"serverUrl": "https://u.example/mandatory-update.php", "market": 2, "currentVersion": 7,
           "caFile": "ca.pem", "connectTimeoutSeconds": 1.5, "timeoutSeconds": 4, "maxReplyBytes": 100})",
       true},
      {nullptr, false},
      {"[]", false},
      {R"({"serverUrl": "http://u.example/mandatory-update.php"})", false},
      {R"({"myketPrefix": "file:///tmp/"})", false},
      {R"({"timeoutSeconds": 0})", false},
      {R"({"timeoutSeconds": 120.5})", false},
      {R"({"connectTimeoutSeconds": 1200})", false},
      {R"({"market": "Myket"})", false},
      {R"({"currentVersion": 7, "maxReplyBytes": -1})", false},
      {R"({"currentVersion": 7, "maxReplyBytes": 1048577})", false},
      {R"({"currentVersion": 7, "maxReplyBytes": 18446744073709551615})", false},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("bankshot-vc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    std::filesystem::remove(dir / "version_check.json");
    if (c.text) std::ofstream(dir / "version_check.json") << c.text;
    KX::VersionChecker checker;
    // An untouched checker supplies the built-in values, so the test need not repeat them. The log
    // capture starts after both are constructed and counts what ReadSettings reports.
    const KX::VersionChecker builtIn;
    bs::LogCapture log;
    checker.ReadSettings(dir / "version_check.json");
    EXPECT_EQ(log.Count(bs::LogLevel::Error), c.read ? 0 : 1);
    if (c.read) {
      EXPECT_EQ(checker.serverUrl, "https://u.example/mandatory-update.php");
      EXPECT_EQ(checker._market, Market::Myket);
      EXPECT_EQ(checker._currentVersion, 7);
      EXPECT_EQ(checker.http.caFile, (dir / "ca.pem").string());  // beside the settings
      EXPECT_DOUBLE_EQ(checker.http.connectTimeoutSeconds, 1.5);
      EXPECT_DOUBLE_EQ(checker.http.timeoutSeconds, 4);
      EXPECT_EQ(checker.http.maxReplyBytes, 100u);
    } else {
      EXPECT_EQ(checker.serverUrl, builtIn.serverUrl);
      EXPECT_EQ(checker._currentVersion, builtIn._currentVersion);
      EXPECT_EQ(checker.myketPrefix, builtIn.myketPrefix);
      EXPECT_EQ(checker.http.maxReplyBytes, builtIn.http.maxReplyBytes);
    }
  }
  // The longest time-outs and the largest reply allowed are taken as they are.
  std::ofstream(dir / "version_check.json")
      << R"({"connectTimeoutSeconds": 120, "timeoutSeconds": 120, "maxReplyBytes": 1048576})";
  KX::VersionChecker longest;
  longest.ReadSettings(dir / "version_check.json");
  EXPECT_DOUBLE_EQ(longest.http.connectTimeoutSeconds, 120);
  EXPECT_DOUBLE_EQ(longest.http.timeoutSeconds, 120);
  EXPECT_EQ(longest.http.maxReplyBytes, 1048576u);
  std::filesystem::remove_all(dir);
  // The game's own file reads cleanly.
  KX::VersionChecker checker;
  bs::LogCapture log;
  checker.ReadSettings(KX::VersionChecker::DefaultFile());
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);
}

}  // namespace
