#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace bs {

struct WindowSettings {
  std::string title = "Bankshot";
  int width = 540;  // window units (points on high-density screens)
  int height = 960;
  bool offscreen = false;  // draw into memory with the software renderer: no display needed
  bool fullscreen = false;
  SafeInsets safeArea;  // drawable pixels the view keeps clear of
};

// Where frames are drawn: a resizable portrait window (F11 toggles full
// screen), or an offscreen surface of the same size for headless runs. Either
// way the game's view is letterboxed to 9:16 inside it.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with an error line, when no window or renderer can be made.
  bool Open(const WindowSettings& settings);
  void Close();
  bool isOpen() const { return renderer_ != nullptr; }
  bool offscreen() const { return settings_.offscreen; }

  // Handles the pending window events and hands the rest to touch input.
  // False once the user asked to quit.
  bool PumpEvents();
  // Function keys other than F11 (1 for F1 ... 12 for F12), for developer switches.
  void SetFunctionKeyHandler(std::function<void(int)> handler) { functionKey_ = std::move(handler); }
  // Told when the app goes to the background (true) and comes back: a
  // phone's background events, or the window minimised and restored.
  void SetBackgroundHandler(std::function<void(bool)> handler) { background_ = std::move(handler); }
  void ToggleFullscreen();

  SDL_Renderer* renderer() const { return renderer_; }
  // The offscreen target's pixels; null for a window.
  SDL_Surface* offscreenSurface() const { return surface_; }
  // Shows the frame just drawn (windowed).
  void Present();
  // Writes what the target holds now as a PNG; false with an error line.
  bool SavePng(const std::filesystem::path& file);
  // The colour of one drawable pixel, as 0xAARRGGBB (tests).
  unsigned ReadPixel(int x, int y);

 private:
  void UpdateView();
  void HandleEvent(const SDL_Event& event);

  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::function<void(int)> functionKey_;
  std::function<void(bool)> background_;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  bool quit_ = false;
  bool sdlVideo_ = false;
};

// For runs without a window: the drawable area is this many pixels, with
// the view fitted into it as in a window, and touches are in the same pixels.
void SetViewSize(int width, int height, const SafeInsets& safeArea = {});

// Starts the image and font libraries once per process.
bool InitMediaLibraries();

}  // namespace bs
