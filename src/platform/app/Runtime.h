#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/CommandLine.h"

namespace bs {

class Engine;
class Window;
class InputSystem;
class UISystem;
class PhysicsSystem;
class TweenSystem;
class RenderSystem;
class AudioSystem;
class PhysicsOverlay;
class LevelWatch;

// The engine with every system the game needs, set up from the command line
// and the content's project settings: input, UI, physics, tweens, drawing
// (a window, or offscreen when a headless run wants a screenshot) and sound
// (silent when headless). Windowed and headless runs and replays share it.
class Runtime {
 public:
  explicit Runtime(const CommandLine& commandLine);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // False, with an error line, when the content or the window cannot be had.
  bool ok() const { return ok_; }
  // Loads the scene or the map the command line names (see LevelSource.h),
  // or the first scene of the build list; with --watch, watches its files.
  // False, with an error line, when that level is unknown or fails to load.
  bool LoadFirstScene();

  // Headless: runs the requested frames (at least up to a requested
  // screenshot). Returns the exit status.
  int RunHeadless();
  // Frames a headless run needs: the requested ones, and at least up to a
  // requested screenshot.
  int HeadlessFrames(int requested) const;
  // Ends a headless run: tells the game it is closing. False, with an error
  // line, when a requested screenshot was not written.
  bool EndHeadless();
  // Windowed: runs until the window closes. Returns the exit status. In the
  // browser it hands the frames to the page's frame callback and returns at
  // once: the runtime must then outlive the call.
  int RunWindowed();
  // One frame of the window game: events, then a frame of the time since the
  // last one. False when the window was closed.
  bool WindowedFrame();
  // Tells the game it is closing.
  void Quit();

  // The app goes to the background (true) or comes back. While away no frame
  // runs, so the round stands still where it was; on the way out a held
  // touch is cancelled, the sound is held and the saves are written, as a
  // phone may end an app in the background without a word.
  void SetBackground(bool background);
  bool inBackground() const { return background_; }

  Engine& engine() { return *engine_; }
  AudioSystem& audio() { return *audio_; }
  RenderSystem* render() { return render_.get(); }
  const CommandLine& commandLine() const { return commandLine_; }

 private:
  CommandLine commandLine_;
  bool ok_ = false;
  bool background_ = false;
  std::uint64_t lastFrame_ = 0;  // the performance counter at the last windowed frame
  // Declared in teardown order's reverse: the scenes go first (with the
  // engine), the systems they talk to after.
  std::unique_ptr<Window> window_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<PhysicsOverlay> overlay_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<LevelWatch> watch_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bs
