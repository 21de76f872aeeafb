#include "platform/app/Replay.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/app/ReplayInput.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/ReplayScript.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace bs {
namespace {

bool WriteReport(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::string error;
  if (Paths::WriteFile(file, text, false, error)) return true;
  Log::Error("cannot write the report: " + error);
  return false;
}

}  // namespace

int RunReplay(const CommandLine& cl) {
  ReplayScript script;
  if (!cl.input.empty()) {
    std::string error;
    auto loaded = ReplayScript::Load(cl.input, error);
    if (!loaded) {
      Log::Error(error);
      return 2;
    }
    script = std::move(*loaded);
  }
  // Before the runtime, so that the lines of start-up and loading are listed;
  // only when a report is asked for, as it keeps every line of the run.
  std::optional<ReplayRecorder> recorder;
  if (!cl.report.empty()) recorder.emplace();
  Runtime runtime(cl);
  if (!runtime.ok()) return 1;
  if (!runtime.LoadFirstScene()) return 2;
  const std::string opened = SceneManager::GetActiveScene().name();

  const double frameTime = cl.frameTime;
  ReplayInput input(script, frameTime, [&runtime](bool background) { runtime.SetBackground(background); });
  const std::int64_t requested = cl.frames >= 0 ? cl.frames : input.lastFrame();
  // The script's times are at most a day or two: the count fits.
  const int frames = runtime.HeadlessFrames(static_cast<int>(requested));
  for (int frame = 1; frame <= frames; ++frame) {
    input.Feed(frame);
    // A phone runs no frame of an app in the background; the time still passes.
    if (!runtime.inBackground()) runtime.engine().RunFrame(cl.frameTime);
  }

  std::string report;
  if (recorder) report = recorder->Report({opened, frames, frameTime, runtime.engine().settings().seed});
  bool ok = runtime.EndHeadless();
  if (recorder) ok = WriteReport(cl.report, report) && ok;
  return ok ? 0 : 1;
}

}  // namespace bs
