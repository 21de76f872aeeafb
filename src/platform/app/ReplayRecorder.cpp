/*
 * Collects log lines and events through callbacks into two growing lists, then writes them out as
 * one JSON text. The constructor hooks into Log and EventMonitor and the destructor unhooks;
 * Report can be called in between and leaves the lists in place. Analytics lines are not copied:
 * only their count at the start is kept, and Report reads on from there.
 */
#include "platform/app/ReplayRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/app/ReplayReport.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/event/EventMonitor.h"
#include "platform/services/Analytics.h"

namespace bs {

ReplayRecorder::ReplayRecorder() {
  if (const LocalAnalytics* local = Analytics::Local()) analyticsBefore_ = local->lines().size();
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    log_.push_back({Time::GameTime(), level, std::string(text)});
  });
  EventMonitor::SetWatcher([this](const char* name) { events_.push_back({Time::GameTime(), name}); });
}

// Both callbacks hold `this`, so they must be gone before the lists are.
ReplayRecorder::~ReplayRecorder() {
  EventMonitor::ClearWatcher();
  Log::RemoveSink(sink_);
}

std::string ReplayRecorder::Report(const ReplayRun& run) const {
  using nlohmann::ordered_json;
  ordered_json report;
  report["scene"] = run.openedScene;
  report["activeScene"] = SceneManager::GetActiveScene().name();
  // Worked out from the frame count, not read from the game clock: 90 frames of 1/60 s give 1.5.
  report["seconds"] = ReportTime(static_cast<double>(run.frames) * run.frameTime);
  report["frames"] = run.frames;
  report["seed"] = run.seed;
  if (const ReplayReporter& game = GetReplayReporter()) game(report);

  // After the game's fields, so that what its reporter logs is listed too.
  ordered_json& log = report["log"] = ordered_json::array();
  for (const Line& l : log_)
    log.push_back({{"t", ReportTime(l.t)}, {"level", LogLevelName(l.level)}, {"text", l.text}});
  // The log is filled before this key is added: ordered_json keeps its members in a vector, so a
  // new key may move them and invalidate the `log` reference.
  ordered_json& analytics = report["analytics"] = ordered_json::array();
  if (const LocalAnalytics* local = Analytics::Local()) {
    const auto& lines = local->lines();
    for (std::size_t i = analyticsBefore_; i < lines.size(); ++i) {
      ordered_json line = ordered_json::parse(lines[i], nullptr, false);
      analytics.push_back(line.is_discarded() ? ordered_json(lines[i]) : std::move(line));
    }
  }
  ordered_json& events = report["events"] = ordered_json::array();
  for (const Raised& e : events_) events.push_back({{"t", ReportTime(e.t)}, {"name", e.name}});
  // Non-ASCII text is kept as it is; a broken byte sequence becomes U+FFFD rather than an exception.
  return report.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace bs
