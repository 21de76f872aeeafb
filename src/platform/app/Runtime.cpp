#include "platform/app/Runtime.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/LevelSource.h"
#include "platform/app/LevelWatch.h"
#include "platform/app/PhysicsOverlay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAds.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"

namespace bs {
namespace {

PhysicsSettings PhysicsFromProject() {
  PhysicsSettings settings;
  if (const content::ContentLibrary* library = content::ActiveContent()) {
    const auto& p = library->project().physics;
    settings.fixedStep = p.fixedStep;
    settings.velocityIterations = p.velocityIterations;
    settings.positionIterations = p.positionIterations;
    settings.gravity = p.gravity;
    settings.layerCollisionMasks = p.collisionMasks;
  }
  return settings;
}

}  // namespace

Runtime::Runtime(const CommandLine& commandLine) : commandLine_(commandLine) {
  const bool headless = commandLine_.headless;
  Device::SetHeadless(headless);
  EngineSettings settings;
  if (commandLine_.seed) settings.seed = *commandLine_.seed;
  engine_ = std::make_unique<Engine>(settings);
  if (!content::InstallContent(*engine_)) {
    Log::Error("cannot start: the content cannot be read");
    return;
  }
  // The encrypted store is normally set up by the loading scene; a run that
  // starts in a level must still keep its coins.
  if (!SecurePrefs::IsSetUp() && !SecurePrefs::SetupFromConfig()) {
    // Played on, the coins would show as nothing and no win would keep them.
    Log::Error("cannot start: the secure store cannot be set up");
    return;
  }
  if (auto outcome = SignInStatusFromName(commandLine_.signIn)) GameServices::OverrideOutcome(*outcome);
  if (auto fill = ads::AdFillFromName(commandLine_.ads)) ads::LocalAds::Get().OverrideFill(*fill);
  PhysicsSettings physics = PhysicsFromProject();
  Time::SetFixedDeltaTime(physics.fixedStep);

  const SafeInsets safe{static_cast<float>(commandLine_.safeTop), static_cast<float>(commandLine_.safeRight),
                        static_cast<float>(commandLine_.safeBottom), static_cast<float>(commandLine_.safeLeft)};
  // Headless runs draw only when a screenshot is wanted, offscreen.
  if (!headless || !commandLine_.screenshot.empty() || commandLine_.drawEveryFrame) {
    window_ = std::make_unique<Window>();
    if (!window_->Open({.width = commandLine_.viewWidth,
                        .height = commandLine_.viewHeight,
                        .offscreen = headless,
                        .safeArea = safe})) {
      Log::Error(headless ? "cannot draw offscreen"
                          : "cannot open a window; run with --headless on a machine without a display");
      return;
    }
    // Without a display the video library falls back to drawing nowhere, and
    // the game would run unseen until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!headless && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      Log::Error("no display to show the game on; run with --headless on a machine without a display");
      return;
    }
  } else {
    SetViewSize(commandLine_.viewWidth, commandLine_.viewHeight, safe);
  }
  input_ = std::make_unique<InputSystem>();
  if (window_) render_ = std::make_unique<RenderSystem>(*window_);
  if (render_ && commandLine_.drawEveryFrame) render_->SetDrawEveryFrame(true);
  ui_ = std::make_unique<UISystem>(render_.get());
  physics_ = std::make_unique<PhysicsSystem>(physics);
  tweens_ = std::make_unique<TweenSystem>();
  audio_ = std::make_unique<AudioSystem>(AudioSystem::MakeBackend(true));
  if (!headless) audio_->OpenAfterFirstFrame(&AudioSystem::OpenDevice);
  // Ad answers first, so that what they change is seen by the whole frame;
  // input, then the UI that reads it; drawing after the world has moved.
  engine_->AddSystem(ads::LocalAds::Get());
  engine_->AddSystem(*input_);
  engine_->AddSystem(*ui_);
  engine_->AddSystem(*physics_);
  engine_->AddSystem(*tweens_);
  if (render_) {
    // The physics debug view: F3 in the window.
    overlay_ = std::make_unique<PhysicsOverlay>(*physics_);
    engine_->AddSystem(*overlay_);
    if (window_)
      window_->SetFunctionKeyHandler([this](int key) {
        if (key == 3) overlay_->Toggle();
      });
    engine_->AddSystem(*render_);
  }
  engine_->AddSystem(*audio_);
  if (window_) window_->SetBackgroundHandler([this](bool background) { SetBackground(background); });
  if (render_ && !commandLine_.screenshot.empty())
    render_->RequestScreenshot(commandLine_.screenshot, commandLine_.screenshotAt);
  ok_ = true;
}

Runtime::~Runtime() {
  // The scenes go first, while every system they talk to still exists.
  if (engine_) engine_->scenes().Shutdown();
  engine_.reset();
  watch_.reset();  // builds the level's scene and draws through the render system
  audio_.reset();
  ui_.reset();  // draws through the render system: goes first
  overlay_.reset();
  render_.reset();
  tweens_.reset();
  physics_.reset();
  input_.reset();
  window_.reset();
}

bool Runtime::LoadFirstScene() {
  auto& scenes = engine_->scenes();
  const content::ContentLibrary* library = content::ActiveContent();
  if (!library) return false;
  auto level = PrepareLevel(scenes, *library, {commandLine_.scene, commandLine_.map});
  if (!level) return false;
  const std::string name = level->sceneName;
  if (commandLine_.watch) {
    watch_ = std::make_unique<LevelWatch>(scenes, std::move(*level), render_.get(), commandLine_.headless,
                                          commandLine_.frameTime);
    engine_->AddSystem(*watch_);
  }
  if (!scenes.LoadNow(name)) return false;
  if (watch_) {
    std::string names;
    for (const auto& file : watch_->files()) names += (names.empty() ? "" : ", ") + library->DisplayName(file);
    Log::Info("watching " + names);
  }
  return true;
}

void Runtime::Quit() { engine_->Quit(); }

void Runtime::SetBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  // The first frame back counts none of the time away.
  if (!background) lastFrame_ = SDL_GetPerformanceCounter();
  audio_->backend().SetPaused(background);
  if (!background) {
    Log::Info("back from the background");
    return;
  }
  Log::Info("gone to the background");
  // Seen by the first frame back: the aim stays, nothing is fired.
  Input::QueueCancel();
  PlainPrefs::Save();
  if (SecurePrefs::IsSetUp()) SecurePrefs::Save();
}

int Runtime::HeadlessFrames(int requested) const {
  int frames = std::max(requested, 0);
  if (render_ && render_->screenshotPending()) {
    int shotFrame = static_cast<int>(std::ceil(commandLine_.screenshotAt / commandLine_.frameTime - 1e-6)) + 1;
    frames = std::max(frames, shotFrame);
  }
  return frames;
}

bool Runtime::EndHeadless() {
  Quit();
  if (render_ && (render_->screenshotPending() || !render_->screenshotOk())) {
    Log::Error("the screenshot was not written");
    return false;
  }
  return true;
}

int Runtime::RunHeadless() {
  engine_->RunFrames(HeadlessFrames(commandLine_.frames), commandLine_.frameTime);
  if (!EndHeadless()) return 1;
  Log::Info("headless run ended after " + std::to_string(Time::FrameCount()) + " frames in scene '" +
            SceneManager::GetActiveScene().name() + "'");
  return 0;
}

bool Runtime::WindowedFrame() {
  if (!window_->PumpEvents()) return false;
  // Nothing to draw for in the background: none of the time away counts as game time.
  if (background_) return true;
  Uint64 now = SDL_GetPerformanceCounter();
  auto dt =
      static_cast<float>(static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastFrame_ = now;
  engine_->RunFrame(dt);
  return true;
}

#ifdef __EMSCRIPTEN__
int Runtime::RunWindowed() {
  // The browser calls back at each of its frames; this returns at once, and
  // the caller keeps the runtime alive.
  lastFrame_ = SDL_GetPerformanceCounter();
  emscripten_set_main_loop_arg([](void* self) { static_cast<Runtime*>(self)->WindowedFrame(); }, this, 0, 0);
  return 0;
}
#else
int Runtime::RunWindowed() {
  lastFrame_ = SDL_GetPerformanceCounter();
  while (WindowedFrame()) {
    if (!background_) continue;
    // Wait for the app to come back.
    SDL_WaitEventTimeout(nullptr, 100);
    lastFrame_ = SDL_GetPerformanceCounter();
  }
  Quit();
  return 0;
}
#endif

}  // namespace bs
