// The start-up played through the real program, from the loading scene into
// the saved level, with the maker's update server and without one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/HttpsTestServer.h"
#include "replay/ReplayHarness.h"
#include "startup/StartupContent.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test::TestCertificate;

constexpr const char* kDeviceId = "00112233445566778899aabbccddeeff";

// tools/update-server on 127.0.0.1, on a free port, answering from `replies`;
// stopped with the object.
class UpdateServer {
 public:
  // Returns once the child has printed its address, so url() can be used at once. The wait ends
  // with the first newline or when the child closes its output.
  UpdateServer(const fs::path& folder, const std::string& replies) {
    const fs::path file = folder / "replies.json";
    std::ofstream(file) << replies;
    const TestCertificate& certificate = TestCertificate::Get("trusted");
    // These strings own the text that args points into, so they must stay unchanged until the
    // spawn call has returned. Port 0 asks for a free port, and the real number is known only from
    // the printed line.
    std::vector<std::string> argv = {"python3",
                                     std::string(BANKSHOT_SOURCE_DIR) + "/tools/update-server/update_server.py",
                                     file.string(),
                                     "--cert",
                                     certificate.cert.string(),
                                     "--key",
                                     certificate.key.string(),
                                     "--port",
                                     "0"};
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, which is how the address gets
    // back here. Error output goes to server.log in the same folder, so it cannot mix with that
    // line.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawnp returns an error number, and zero means success. The parent's write end is
    // closed before this point: if it stayed open, the read below would not see end of file when
    // the child quits without printing.
    if (failed) throw std::runtime_error("cannot start the update server");
    // Its first line names the address: "listening on https://127.0.0.1:PORT/mandatory-update.php".
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const auto at = line.find("https://");
    if (at == std::string::npos) throw std::runtime_error("the update server did not start: " + line);
    url_ = line.substr(at);
  }
  // Waiting after the signal collects the child, so no zombie is left and the server is gone
  // before the next test begins.
  ~UpdateServer() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = 0;
  std::string url_;
};

struct StartupReplayTest : ::testing::Test {
  test::ReplayHarness harness;

  // A player's saves: the level reached and this device's id.
  fs::path Saves(const std::string& name, const std::string& prefs) {
    // The folder is not emptied first: just prefs.json and device-id are replaced, so a caller
    // that needs a new player removes the folder or picks a new name.
    const fs::path saves = harness.folder() / name;
    fs::create_directories(saves);
    std::ofstream(saves / "prefs.json") << prefs;
    std::ofstream(saves / "device-id") << kDeviceId << '\n';
    return saves;
  }

  static std::vector<std::string> DesignEvents(const test::ProgramRun& run) {
    std::vector<std::string> ids;
    for (const auto& line : run.report["analytics"])
      if (line["kind"] == "design") ids.push_back(line["id"]);
    return ids;
  }

  // Nothing of the secure store's settings may reach a report or the log.
  static void ExpectNoSecrets(const test::ProgramRun& run) {
    std::ifstream in(std::string(BANKSHOT_CONTENT_DIR) + "/config/secure_prefs.json");
    const auto secrets = nlohmann::json::parse(in);
    for (const char* key : {"password", "salt"}) {
      const std::string secret = secrets[key];
      EXPECT_EQ(run.reportText.find(secret), std::string::npos) << key;
      EXPECT_EQ(run.errors.find(secret), std::string::npos) << key;
    }
  }
};

// Played on, the coins would show wrong and no win would keep them.
TEST_F(StartupReplayTest, WithoutTheSecureStoresSettingsTheGameDoesNotStart) {
  UpdateServer server(harness.folder(), R"({"*": {"server_version": 1, "message": ""}})");
  test::StartupContent content(harness.folder(), server.url(), TestCertificate::Get("trusted").cert);
  const fs::path config = content.path() / "config" / "secure_prefs.json";
  // The order matters. config starts out as a link to the game's own file, and the empty entry
  // removes that link, so the second entry creates a plain file here. Written first, it would go
  // through the link and overwrite the game's settings.
  for (const char* broken : {"", R"({"password": "short"})"}) {
    SCOPED_TRACE(broken);
    if (*broken)
      std::ofstream(config) << broken;
    else
      fs::remove(config);
    const fs::path saves = Saves("saves", R"({"CurrentLevelIndex": 2})");
    auto run = harness.Replay("Loading", R"({"actions": []})", 1.5,
                              {"--content", content.path().string(), "--data-dir", saves.string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("the secure store cannot be set up"), std::string::npos) << run.errors;
  }
}

TEST_F(StartupReplayTest, WithTheUpdateServerANewPlayerGoesAsGuestIntoTheSavedLevelTheSameWayEachTime) {
  // The reply has no download link, and its version 1 equals the currentVersion StartupContent
  // writes by default, so no update panel holds the player up.
  UpdateServer server(harness.folder(), R"({"*": {"server_version": 1, "message": ""}})");
  test::StartupContent content(harness.folder(), server.url(), TestCertificate::Get("trusted").cert);
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path saves = Saves("saves" + std::to_string(i), R"({"CurrentLevelIndex": 2})");
    auto run = harness.Replay("Loading", R"({"actions": []})", 1.5,
                              {"--content", content.path().string(), "--data-dir", saves.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["activeScene"], "Level 2");
    EXPECT_EQ(DesignEvents(run), std::vector<std::string>{std::string("Login As Guest ") + kDeviceId});
    ExpectNoSecrets(run);
    reports[i] = run.reportText;
  }
  // The whole text is compared, so a value that changes from run to run, such as the name of the
  // saves folder, would fail here if it got into the report.
  EXPECT_EQ(reports[0], reports[1]);
}

TEST_F(StartupReplayTest, WithoutAServerTheLevelLoadsFiveSecondsLaterOrWhenTheSignInEnds) {
  struct Case {
    const char* name;
    std::string signIn;  // --sign-in; empty: no tap on the sign-in button
    double seconds;
    std::string scene;  // active at the end
    std::vector<std::string> events;
  };
  // The refused check falls back after 5 s and the level load takes about half a second, so at 5.0
  // s the loading scene is still active and at 6.0 s Level 1 is. The cancelled sign-in is in the
  // level by 2.5 s, so it does not sit out that wait.
  const Case cases[] = {
      {"still waiting", "", 5.0, "Loading", {}},
      {"after the wait", "", 6.0, "Level 1", {}},
      {"a cancelled sign-in goes on as guest", "cancel", 2.5, "Level 1", {std::string("Login As Guest ") + kDeviceId}},
      {"a successful sign-in", "success", 6.5, "Level 1", {"GPGS Login : local-player"}},
  };
  const std::string nowhere = "https://127.0.0.1:" + std::to_string(test::HttpsTestServer::RefusingPort()) + "/";
  test::StartupContent content(harness.folder(), nowhere, TestCertificate::Get("trusted").cert);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, saves left by one case could carry a known player into the next. The empty
    // prefs written afterwards name no level, which leads to Level 1.
    fs::remove_all(harness.folder() / "saves");
    std::vector<std::string> args = {"--content", content.path().string(), "--data-dir", Saves("saves", "{}").string()};
    std::string script = R"({"actions": []})";
    // The option sets how the sign-in ends, but the tap starts it, 0.2 s in, while the loading
    // scene still waits.
    if (!c.signIn.empty()) {
      args.insert(args.end(), {"--sign-in", c.signIn});
      script = R"({"actions": [{"at": 0.2, "tap": "Sign In Button"}]})";
    }
    auto run = harness.Replay("Loading", script, c.seconds, args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["activeScene"], c.scene);
    EXPECT_EQ(DesignEvents(run), c.events);
    ExpectNoSecrets(run);
  }
}

// The content as it ships names no update server: a first launch, on a fresh
// data folder, is in Level 1 within a second of game time.
TEST_F(StartupReplayTest, AFirstLaunchWithNoUpdateServerSetOpensLevel1WithinASecond) {
  // No prefs and no device-id are written here, and no --content is passed, so the program runs on
  // its own content.
  const fs::path saves = harness.folder() / "fresh";
  fs::create_directories(saves);
  auto run = harness.Replay("Loading", R"({"actions": []})", 1.0, {"--data-dir", saves.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["activeScene"], "Level 1");
  EXPECT_EQ(run.errors.find("update check"), std::string::npos) << run.errors;
}

}  // namespace
