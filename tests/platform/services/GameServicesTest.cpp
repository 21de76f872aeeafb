/*
 * Checks the reading of the sign-in settings and the timing of a simulated sign-in. Settings come
 * from a JSON file that is either accepted, with defaults for the keys it leaves out, or replaced
 * by the defaults as a whole with one error logged. A sign-in then reports its outcome through a
 * callback once the engine has run for the set delay. The service is reached through static calls,
 * so the second test resets it between its two halves and at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/GameServices.h"

namespace {

using bs::GameServices;
using bs::SignInStatus;

TEST(GameServicesTest, TheSettingsFileIsReadWholeOrNotAtAll) {
  struct Case {
    const char* text;                            // nullptr: no file
    std::optional<GameServices::Settings> read;  // nullopt: the defaults, with an error line
  };
  // The second case leaves out two keys and still counts as read: the delay stays 1.5 and the
  // player stays "local-player". An unknown outcome, a negative delay or an empty player id
  // rejects the file.
  const Case cases[] = {
      {R"({"outcome": "cancel", "delaySeconds": 0.5, "playerId": "p-1"})",
       GameServices::Settings{SignInStatus::Canceled, 0.5f, "p-1"}},
      {R"({"outcome": "failure"})", GameServices::Settings{SignInStatus::InternalError, 1.5f, "local-player"}},
      {nullptr, std::nullopt},
      {"[1]", std::nullopt},
      {R"({"outcome": "maybe"})", std::nullopt},
      {R"({"delaySeconds": -1})", std::nullopt},
      {R"({"playerId": ""})", std::nullopt},
  };
  const auto file = std::filesystem::temp_directory_path() / ("bankshot-gs-" + std::to_string(::getpid()) + ".json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    // Without this, the case with no file would find the text of the case before it.
    std::filesystem::remove(file);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    if (c.text) std::ofstream(file) << c.text;
    bs::LogCapture log;
    const GameServices::Settings s = GameServices::ReadSettings(file);
    const GameServices::Settings want = c.read.value_or(GameServices::Settings{});
    EXPECT_EQ(s.outcome, want.outcome);
    EXPECT_FLOAT_EQ(s.delaySeconds, want.delaySeconds);
    EXPECT_EQ(s.playerId, want.playerId);
    EXPECT_EQ(log.Count(bs::LogLevel::Error), c.read ? 0 : 1);
  }
  std::filesystem::remove(file);
  // The game's own file reads cleanly.
  bs::LogCapture log;
  GameServices::ReadSettings(GameServices::DefaultFile());
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);
}

TEST(GameServicesTest, ASignInEndsAfterItsDelayInGameTimeUnlessItsRequesterIsGone) {
  bs::Engine engine;
  engine.scenes().AddScene("A", [](bs::Scene& s, std::string&) {
    s.CreateObject("Requester").AddComponent<bs::Component>();
    return true;
  });
  engine.scenes().AddScene("B", [](bs::Scene&, std::string&) { return true; });
  GameServices::SetSettings({SignInStatus::Success, 1, "p-9"});
  GameServices::OverrideOutcome(SignInStatus::Canceled);  // the command line wins over the file
  ASSERT_TRUE(engine.scenes().LoadNow("A"));
  std::optional<SignInStatus> ended;
  GameServices::Authenticate(*bs::GameObject::Find("Requester")->GetComponent<bs::Component>(),
                             [&](SignInStatus s) { ended = s; });
  // The delay is 1 s: after 0.95 s nothing may have been reported, and after 1.05 s the outcome
  // must be there.
  engine.RunFor(0.95);
  EXPECT_FALSE(ended);
  engine.RunFor(0.1);
  EXPECT_EQ(ended, SignInStatus::Canceled);
  // A cancelled sign-in leaves the player id empty, even though the settings name one.
  EXPECT_EQ(GameServices::PlayerId(), "");

  GameServices::Reset();
  GameServices::SetSettings({SignInStatus::Success, 1, "p-9"});
  ASSERT_TRUE(engine.scenes().LoadNow("A"));
  ended.reset();
  GameServices::Authenticate(*bs::GameObject::Find("Requester")->GetComponent<bs::Component>(),
                             [&](SignInStatus s) { ended = s; });
  engine.RunFor(0.5);
  // The scene changes 0.5 s into the delay of 1 s. The next second takes the total to 1.5 s, well
  // past the moment at which the callback would have come.
  ASSERT_TRUE(engine.scenes().LoadNow("B"));  // the requester's scene is replaced
  engine.RunFor(1);
  EXPECT_FALSE(ended);
  GameServices::Reset();
}

}  // namespace
