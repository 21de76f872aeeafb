#include "platform/app/Application.h"

#include <cstdio>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {

int RunHeadless(const CommandLine& cl) {
  EngineSettings settings;
  if (cl.seed) settings.seed = *cl.seed;
  Engine engine(settings);
  content::InstallContent(engine);
  auto& scenes = engine.scenes();
  if (!cl.scene.empty()) {
    if (SceneManager::BuildIndexOf(cl.scene) < 0) {
      Log::Error("unknown scene '" + cl.scene + "'");
      return 2;
    }
    if (!scenes.LoadNow(cl.scene)) return 2;
  } else if (!scenes.buildList().empty()) {
    scenes.LoadNow(scenes.buildList().front());
  }
  if (cl.frames >= 0) engine.RunFrames(cl.frames, cl.frameTime);
  Log::Info("headless run ended after " + std::to_string(Time::FrameCount()) + " frames in scene '" +
            SceneManager::GetActiveScene().name() + "'");
  return 0;
}

int RunApplication(int argc, const char* const* argv) {
  std::string message;
  int exitCode = 0;
  auto cl = ParseCommandLine(argc, argv, message, exitCode);
  if (!cl) {
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
    return exitCode;
  }
  if (!cl->dataDir.empty()) Paths::SetDataDir(cl->dataDir);
  if (!cl->contentDir.empty()) Paths::SetContentDir(cl->contentDir);
  if (cl->validate) return RunValidate(Paths::ContentDir());
  if (cl->headless) return RunHeadless(*cl);
  Log::Error("this build has no window yet; run with --headless");
  return 1;
}

}  // namespace bs
