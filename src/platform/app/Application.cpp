#include "platform/app/Application.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"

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
  // Drawing happens only for a screenshot, offscreen.
  InputSystem input;
  Window window;
  std::unique_ptr<RenderSystem> render;
  if (!cl.screenshot.empty()) {
    if (!window.Open({.offscreen = true})) return 1;
    render = std::make_unique<RenderSystem>(window);
    render->RequestScreenshot(cl.screenshot, cl.screenshotAt);
  } else {
    SetViewSize(WindowSettings{}.width, WindowSettings{}.height);
  }
  UISystem ui(render.get());
  engine.AddSystem(input);
  engine.AddSystem(ui);
  if (render) engine.AddSystem(*render);
  int frames = cl.frames;
  if (render) {
    // Run at least to the screenshot's frame.
    int shotFrame = static_cast<int>(std::ceil(cl.screenshotAt / cl.frameTime - 1e-6)) + 1;
    frames = std::max(frames, shotFrame);
  }
  if (frames >= 0) engine.RunFrames(frames, cl.frameTime);
  if (render && (render->screenshotPending() || !render->screenshotOk())) return 1;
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
  return RunWindowed(*cl);
}

int RunWindowed(const CommandLine& cl) {
  EngineSettings settings;
  if (cl.seed) settings.seed = *cl.seed;
  Engine engine(settings);
  content::InstallContent(engine);
  Window window;
  if (!window.Open({})) return 1;
  InputSystem input;
  RenderSystem render(window);
  UISystem ui(&render);
  engine.AddSystem(input);
  engine.AddSystem(ui);
  engine.AddSystem(render);
  if (!cl.screenshot.empty()) render.RequestScreenshot(cl.screenshot, cl.screenshotAt);
  auto& scenes = engine.scenes();
  bool loaded = !cl.scene.empty() ? SceneManager::BuildIndexOf(cl.scene) >= 0 && scenes.LoadNow(cl.scene)
                                  : scenes.buildList().empty() || scenes.LoadNow(scenes.buildList().front());
  if (!loaded) {
    Log::Error("cannot start in scene '" + cl.scene + "'");
    return 2;
  }
  Uint64 last = SDL_GetPerformanceCounter();
  while (window.PumpEvents()) {
    Uint64 now = SDL_GetPerformanceCounter();
    auto dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    last = now;
    engine.RunFrame(dt);
  }
  return 0;
}

}  // namespace bs
