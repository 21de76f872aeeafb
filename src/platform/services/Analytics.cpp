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

// One line of each kind, kept with its keys so that a new line only
// overwrites values, and written as json's dump writes it through one
// serializer into one buffer: an event costs no allocation once the buffer
// has grown to its longest line.
struct LocalAnalytics::Writer {
  nlohmann::json progression = {{"kind", "progression"}, {"status", ""}, {"id", ""}, {"time", 0.0}};
  nlohmann::json design = {{"kind", "design"}, {"id", ""}, {"time", 0.0}};
  nlohmann::json designValue = {{"kind", "design"}, {"id", ""}, {"value", 0}, {"time", 0.0}};
  std::string text;
  std::filesystem::path dir, file;  // the data folder and the log in it, as of `generation`
  std::uint64_t generation = 0;
  nlohmann::detail::serializer<nlohmann::json> serializer{nlohmann::detail::output_adapter<char>(text), ' '};

  static void Set(nlohmann::json& line, const char* key, std::string_view value) {
    line[key].get_ref<std::string&>().assign(value);
  }
  // The line as the file takes it, ending in a newline.
  const std::string& Dump(nlohmann::json& line) {
    line["time"] = Now();
    text.clear();
    serializer.dump(line, false, false, 0);
    text += '\n';
    return text;
  }
};

LocalAnalytics::LocalAnalytics() : writer_(std::make_unique<Writer>()) {}

LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::Initialize() { ++initializations_; }

void LocalAnalytics::Progression(ProgressionStatus status, const std::string& progression) {
  nlohmann::json& line = writer_->progression;
  Writer::Set(line, "status", ProgressionStatusName(status));
  Writer::Set(line, "id", progression);
  Append(writer_->Dump(line));
}

void LocalAnalytics::Design(const std::string& eventId, std::optional<float> value) {
  nlohmann::json& line = value ? writer_->designValue : writer_->design;
  Writer::Set(line, "id", eventId);
  if (value) line["value"] = ValueOf(*value);
  Append(writer_->Dump(line));
}

void LocalAnalytics::SetKeepLines(bool keep) {
  keepLines_ = keep;
  if (!keep) lines_ = {};
}

void LocalAnalytics::Append(const std::string& line) {
  Writer& w = *writer_;
  if (w.generation != Paths::DataDirGeneration()) {
    w.generation = Paths::DataDirGeneration();
    w.dir = Paths::DataDir();
    w.file = w.dir / "analytics.jsonl";
  }
  std::string error;
  // One write per line, so that a full disk is seen at the line it stops.
  const bool written = Paths::EnsureDir(w.dir) && Paths::WriteFile(w.file, line, true, error);
  if (!written && !warned_) {
    // Telemetry must never get in the way of play: say it once and go on.
    warned_ = true;
    Log::Warning("analytics: cannot write " + w.file.string() + (error.empty() ? "" : ": " + error));
  }
  if (keepLines_) lines_.emplace_back(line, 0, line.size() - 1);
}

AnalyticsProvider& Analytics::Provider() { return *Current(); }

void Analytics::SetProvider(std::unique_ptr<AnalyticsProvider> provider) {
  Current() = provider ? std::move(provider) : std::make_unique<LocalAnalytics>();
}

LocalAnalytics* Analytics::Local() { return dynamic_cast<LocalAnalytics*>(Current().get()); }

}  // namespace bs
