#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

class Component;

// What a sign-in ends with, as the game-services SDK reports it.
enum class SignInStatus { Success, InternalError, Canceled };

// "success", "failure" or "cancel"; nullopt for any other word.
std::optional<SignInStatus> SignInStatusFromName(std::string_view name);

// The local game-services account: a sign-in that ends, some game seconds
// after it is asked for, the way the settings say. The settings live in
// content/config/game_services.json:
//   {"outcome": "success", "delaySeconds": 1.5, "playerId": "local-player"}
class GameServices {
 public:
  struct Settings {
    SignInStatus outcome = SignInStatus::Success;
    float delaySeconds = 1.5f;  // game seconds from the request to its completion
    std::string playerId = "local-player";
  };

  static std::filesystem::path DefaultFile();
  // The settings of `file`; the defaults, with an error line, when it is
  // missing or broken.
  static Settings ReadSettings(const std::filesystem::path& file);

  // Authenticates the player. `done` runs on the main thread when the
  // sign-in ends, unless `requester` is gone by then: a completion for a
  // scene that has been replaced is dropped.
  static void Authenticate(Component& requester, std::function<void(SignInStatus)> done);
  // The signed-in player's id; empty before a successful sign-in.
  static const std::string& PlayerId();

  // The settings in use (read from DefaultFile() on first use).
  static const Settings& settings();
  static void SetSettings(Settings settings);
  // A command line's choice, over whatever the file says.
  static void OverrideOutcome(SignInStatus outcome);
  // Forgets the settings, the override and the signed-in player.
  static void Reset();
};

}  // namespace bs
