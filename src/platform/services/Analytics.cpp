#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"

namespace bs {
namespace {

std::unique_ptr<AnalyticsProvider>& Current() {
  static std::unique_ptr<AnalyticsProvider> provider = std::make_unique<LocalAnalytics>();
  return provider;
}

nlohmann::json ValueOf(float value) {
  // Whole numbers as integers, so a line reads "value":3 rather than 3.0.
  if (value == static_cast<float>(static_cast<long long>(value)) && value < 1e15f && value > -1e15f)
    return static_cast<long long>(value);
  return static_cast<double>(value);
}

double Now() { return Time::UnscaledTime(); }

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "start";
}

void LocalAnalytics::Initialize() { ++initializations_; }

void LocalAnalytics::Progression(ProgressionStatus status, const std::string& progression) {
  nlohmann::json line = {
      {"kind", "progression"}, {"status", ProgressionStatusName(status)}, {"id", progression}, {"time", Now()}};
  Append(line.dump());
}

void LocalAnalytics::Design(const std::string& eventId, std::optional<float> value) {
  nlohmann::json line = {{"kind", "design"}, {"id", eventId}};
  if (value) line["value"] = ValueOf(*value);
  line["time"] = Now();
  Append(line.dump());
}

void LocalAnalytics::SetKeepLines(bool keep) {
  keepLines_ = keep;
  if (!keep) lines_ = {};
}

void LocalAnalytics::Append(std::string line) {
  const auto dir = Paths::DataDir();
  std::string error;
  // One write per line, so that a full disk is seen at the line it stops.
  bool written = Paths::EnsureDir(dir) && Paths::WriteFile(dir / "analytics.jsonl", line + '\n', true, error);
  if (!written && !warned_) {
    // Telemetry must never get in the way of play: say it once and go on.
    warned_ = true;
    Log::Warning("analytics: cannot write " + (dir / "analytics.jsonl").string() + (error.empty() ? "" : ": " + error));
  }
  if (keepLines_) lines_.push_back(std::move(line));
}

AnalyticsProvider& Analytics::Provider() { return *Current(); }

void Analytics::SetProvider(std::unique_ptr<AnalyticsProvider> provider) {
  Current() = provider ? std::move(provider) : std::make_unique<LocalAnalytics>();
}

LocalAnalytics* Analytics::Local() { return dynamic_cast<LocalAnalytics*>(Current().get()); }

}  // namespace bs
