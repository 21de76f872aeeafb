#include "platform/app/Application.h"

#include <cstdio>
#include <string>

#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/Replay.h"
#include "platform/app/Runtime.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/RasterCache.h"
#include "platform/services/Analytics.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/WebApp.h"
#endif

namespace bs {

namespace {

int Run(const CommandLine& cl) {
#ifdef __EMSCRIPTEN__
  // The page's frames run after main has returned; the report is kept when
  // the page asks for it.
  if (!cl.headless) return RunInBrowser(cl, !cl.report.empty());
#endif
  // Only a report needs the analytics lines of the run kept in memory.
  if (LocalAnalytics* local = Analytics::Local()) local->SetKeepLines(cl.headless && !cl.report.empty());
  DataFolder data;
  // A replay without --data-dir starts from empty saves and never touches the
  // player's; nor does a map played on its own, which is no step of the campaign.
  const bool ownSaves = ((cl.headless && cl.replay()) || !cl.map.empty()) && cl.dataDir.empty();
  if (!(ownSaves ? data.UseScratch() : data.Claim(cl.headless))) return 1;
  // Slow rasters are kept for the next run, but not in a folder that goes with this one.
  RasterCache::SetFolder(data.scratch() ? std::filesystem::path() : Paths::DataDir() / "cache");
  if (cl.headless && cl.replay()) return RunReplay(cl);
  Runtime runtime(cl);
  if (!runtime.ok()) return 1;
  if (!runtime.LoadFirstScene()) return 2;
  return cl.headless ? runtime.RunHeadless() : runtime.RunWindowed();
}

}  // namespace

int RunApplication(int argc, const char* const* argv) {
  std::string message;
  int exitCode = 0;
  auto cl = ParseCommandLine(argc, argv, message, exitCode);
  if (!cl) {
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
    return exitCode;
  }
  // The game's own log lines are for developers (and the replay report); a
  // designer watching a map wants to read what reloaded.
  Log::SetConsoleLevel(cl->verbose || cl->watch ? LogLevel::Log : LogLevel::Warning);
  if (!cl->dataDir.empty()) Paths::SetDataDir(cl->dataDir);
  if (!cl->contentDir.empty()) Paths::SetContentDir(cl->contentDir);
  if (cl->validate) return RunValidate(Paths::ContentDir());
  return Run(*cl);
}

}  // namespace bs
