#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace bs {

// What a replay's report says about a run.
struct ReplayRun {
  std::string openedScene;
  std::int64_t frames = 0;
  double frameTime = 1.0 / 60.0;
  std::uint64_t seed = 1;
};

// Records, while it lives, what a replay's report lists: every log line and
// every broadcast event with the game time it came at, and the analytics
// lines written meanwhile. Lines still reach stderr.
class ReplayRecorder {
 public:
  ReplayRecorder();
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The report as of now, as indented JSON: the run, the active scene, the
  // game's fields (see ReplayReport.h), the log, analytics and events.
  std::string Report(const ReplayRun& run) const;

 private:
  struct Line {
    double t;
    LogLevel level;
    std::string text;
  };
  struct Raised {
    double t;
    std::string name;
  };

  std::vector<Line> log_;
  std::vector<Raised> events_;
  std::size_t analyticsBefore_ = 0;  // lines written before this run
  int sink_ = 0;
};

}  // namespace bs
