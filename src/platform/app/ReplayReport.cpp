/*
 * Holds the game's report callback in one process-wide slot and rounds numbers into a form that
 * prints the same way each time.
 */
#include "platform/app/ReplayReport.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace bs {
namespace {

ReplayReporter& Reporter() {
  static ReplayReporter reporter;
  return reporter;
}

}  // namespace

void SetReplayReporter(ReplayReporter reporter) { Reporter() = std::move(reporter); }

const ReplayReporter& GetReplayReporter() { return Reporter(); }

nlohmann::ordered_json ReportNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  // Below 1e15 a whole float fits a long long exactly, so 3.0f prints as 3, not 3.0.
  if (value == std::trunc(value) && std::fabs(value) < 1e15f) return static_cast<long long>(value);
  // The double nearest the float's shortest decimal prints as that decimal.
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double nearest = 0;
  std::from_chars(text, end, nearest);
  return nearest;
}

nlohmann::ordered_json ReportTime(double seconds) {
  // 1/60 s becomes 17 ms and prints as 0.017; 2.0004 s becomes 2000 ms and prints as the integer
  // 2.
  double ms = std::round(seconds * 1000);
  if (std::fmod(ms, 1000) == 0) return static_cast<long long>(ms / 1000);
  return ms / 1000;
}

}  // namespace bs
