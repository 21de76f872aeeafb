#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace bs {

// The report of a headless replay is JSON with a fixed key order: the engine
// writes the scenes and the time, then asks the game's reporter for its own
// fields, then adds the log, the analytics lines and the events raised.
using ReplayReporter = std::function<void(nlohmann::ordered_json& report)>;

// The game sets its reporter at start-up; without one the report holds only
// the engine's fields.
void SetReplayReporter(ReplayReporter reporter);
const ReplayReporter& GetReplayReporter();

// Numbers as the report writes them, so that equal runs give equal bytes: a
// float in its shortest decimal form (0.1f reads 0.1, whole values read as
// integers; not-a-number as null), and times to the millisecond.
nlohmann::ordered_json ReportNumber(float value);
nlohmann::ordered_json ReportTime(double seconds);

}  // namespace bs
