#include "platform/app/Replay.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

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

// Empty saves for one run, in a folder that goes with it.
class ScratchDataDir {
 public:
  ScratchDataDir() : dir_(std::filesystem::temp_directory_path() / ("bankshot-replay-" + std::to_string(::getpid()))) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    Paths::SetDataDir(dir_);
  }
  ~ScratchDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    Paths::SetDataDir({});
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

 private:
  std::filesystem::path dir_;
};

bool WriteReport(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  Log::Error("cannot write the report to " + file);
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
  std::optional<ScratchDataDir> scratch;
  if (cl.dataDir.empty()) scratch.emplace();

  // Before the runtime, so that the lines of start-up and loading are listed.
  ReplayRecorder recorder;
  Runtime runtime(cl);
  if (!runtime.ok()) return 1;
  if (!runtime.LoadFirstScene()) return 2;
  const std::string opened = SceneManager::GetActiveScene().name();

  const double frameTime = cl.frameTime;
  ReplayInput input(script, frameTime);
  const std::int64_t requested = cl.frames >= 0 ? cl.frames : input.lastFrame();
  // The script's times are at most a day or two: the count fits.
  const int frames = runtime.HeadlessFrames(static_cast<int>(requested));
  for (int frame = 1; frame <= frames; ++frame) {
    input.Feed(frame);
    runtime.engine().RunFrame(cl.frameTime);
  }

  const std::string report = recorder.Report({opened, frames, frameTime, runtime.engine().settings().seed});
  bool ok = runtime.EndHeadless();
  if (!cl.report.empty()) ok = WriteReport(cl.report, report) && ok;
  return ok ? 0 : 1;
}

}  // namespace bs
