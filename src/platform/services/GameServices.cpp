/*
 * Stands in for a sign-in service: Authenticate settles on an outcome at once and reports it to
 * the callback after a delay run through the requester's Invoke. The settings, override and
 * signed-in player id share one static state. Settings are read from JSON on first use unless
 * SetSettings got there first, and an override replaces only the outcome, so the delay and player
 * id still come from the settings.
 */
#include "platform/services/GameServices.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/AssetReader.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {
namespace {

struct ServicesState {
  std::optional<GameServices::Settings> settings;
  // Kept apart from the settings, so that neither a later SetSettings nor the first read of the
  // file undoes it.
  std::optional<SignInStatus> overridden;
  std::string playerId;
};

ServicesState& state() {
  static ServicesState s;
  return s;
}

}  // namespace

std::optional<SignInStatus> SignInStatusFromName(std::string_view name) {
  if (name == "success") return SignInStatus::Success;
  if (name == "failure") return SignInStatus::InternalError;
  if (name == "cancel") return SignInStatus::Canceled;
  return std::nullopt;
}

std::filesystem::path GameServices::DefaultFile() { return Paths::ContentDir() / "config" / "game_services.json"; }

GameServices::Settings GameServices::ReadSettings(const std::filesystem::path& file) {
  Settings settings;
  std::string unread;
  const std::optional<std::string> text = AssetReader::Read(file, unread);
  // Parsing is told not to throw: broken text gives a discarded value. An unreadable file is
  // turned into the same value, so one check below covers both.
  const nlohmann::json json =
      text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  // Returns fresh defaults rather than the half-filled settings, so one bad field voids the whole
  // file: "cancel" with a delay of 700 ends as success after 1.5 seconds.
  auto refuse = [&](const std::string& why) {
    Log::Error("game services settings " + file.string() + ": " + why + "; the defaults are used");
    return Settings{};
  };
  if (json.is_discarded() || !json.is_object()) return refuse("missing or not a JSON object");
  if (auto it = json.find("outcome"); it != json.end()) {
    auto outcome = it->is_string() ? SignInStatusFromName(it->get<std::string>()) : std::nullopt;
    if (!outcome) return refuse("\"outcome\" must be \"success\", \"failure\" or \"cancel\"");
    settings.outcome = *outcome;
  }
  if (auto it = json.find("delaySeconds"); it != json.end()) {
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 600)
      return refuse("\"delaySeconds\" must be a number from 0 to 600");
    settings.delaySeconds = it->get<float>();
  }
  if (auto it = json.find("playerId"); it != json.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) return refuse("\"playerId\" must be a non-empty string");
    settings.playerId = it->get<std::string>();
  }
  return settings;
}

const GameServices::Settings& GameServices::settings() {
  ServicesState& s = state();
  if (!s.settings) s.settings = ReadSettings(DefaultFile());
  return *s.settings;
}

void GameServices::SetSettings(Settings settings) { state().settings = std::move(settings); }

void GameServices::OverrideOutcome(SignInStatus outcome) { state().overridden = outcome; }

void GameServices::Authenticate(Component& requester, std::function<void(SignInStatus)> done) {
  const Settings& config = settings();
  // Outcome and player id are copied into the callback at the request, so changing or resetting
  // the settings during the wait does not alter a sign-in already under way.
  const SignInStatus outcome = state().overridden.value_or(config.outcome);
  // Invoke drops the call when its owner is destroyed first.
  requester.Invoke(
      [outcome, playerId = config.playerId, done = std::move(done)] {
        // Stored before done runs, so the callback can already read PlayerId(). A failed or
        // cancelled sign-in leaves an earlier id in place.
        if (outcome == SignInStatus::Success) state().playerId = playerId;
        done(outcome);
      },
      config.delaySeconds);
}

const std::string& GameServices::PlayerId() { return state().playerId; }

void GameServices::Reset() { state() = ServicesState{}; }

}  // namespace bs
