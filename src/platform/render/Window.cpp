/*
 * Opens the drawing target, keeps the view and touch mapping in step with its size, routes SDL
 * events and reads pixels back. A Window draws either through a real SDL window or into a memory
 * surface, and a null window_ is how the later calls tell the two apart. Each size change goes
 * through UpdateView, which gives Screen the drawable size, reads back the view rectangle and
 * passes it to Input. Screen and Input are reached through static calls, so the last view set
 * applies to the whole process. Open must succeed before there is anything to present or save.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/input/InputSdl.h"
#include "platform/render/Screen.h"

namespace bs {

// The flag is set only after both libraries have started, so a failed call is tried again from the
// top next time.
bool InitMediaLibraries() {
  static bool done = false;
  if (done) return true;
  // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested, not the whole
  // value.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    Log::Error(std::string("cannot start the image library: ") + IMG_GetError());
    return false;
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
    return false;
  }
  done = true;
  return true;
}

// Window units and drawable pixels are the same here, so the view rectangle goes to Input
// unscaled, its size serving as both view size and screen size. Both Screen setters run before the
// view is read.
void SetViewSize(int width, int height, const SafeInsets& safeArea) {
  Screen::SetSafeInsets(safeArea);
  Screen::SetDrawableSize(static_cast<float>(width), static_cast<float>(height));
  const PixelRect& v = Screen::view();
  Input::SetViewMapping({{static_cast<float>(width), static_cast<float>(height)}, {v.x, v.y}, {v.w, v.h}, {v.w, v.h}});
}

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
  Close();
  // Kept because UpdateView takes its size from here when there is no window.
  settings_ = settings;
  if (!InitMediaLibraries()) return false;
  if (settings.offscreen) {
    // The software renderer on a plain surface needs no video driver at all.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      Log::Error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
      Close();
      return false;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
      return false;
    }
    // Set only once the subsystems are up, so Close quits just what this window started.
    sdlVideo_ = true;
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      // Without an accelerated renderer the window still opens, drawn by SDL's software one.
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      Log::Error(std::string("cannot open the window: ") + SDL_GetError());
      Close();
      return false;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Screen::SetSafeInsets(settings.safeArea);
  UpdateView();
  return true;
}

// The renderer goes first because it draws into the surface or window freed after it. Clearing the
// pointers and the flag lets Open, a failed Open and the destructor all call this in any state.
void Window::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo_ = false;
}

void Window::UpdateView() {
  int dw = settings_.width, dh = settings_.height;
  int ww = dw, wh = dh;
  if (window_) {
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
  }
  Screen::SetDrawableSize(static_cast<float>(dw), static_cast<float>(dh));
  // Touches arrive in window units; the view is known in drawable pixels.
  const PixelRect& v = Screen::view();
  // Window units per drawable pixel. A 540-wide window with 1080 drawable pixels gives 0.5, so a
  // view starting at pixel 100 starts at 50 for touches. Offscreen both sizes match and the scale
  // is 1, as it is for a zero size, which must not be divided by.
  float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1;
  float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1;
  ViewMapping mapping;
  mapping.windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
  mapping.viewOrigin = {v.x * sx, v.y * sy};
  mapping.viewSize = {v.w * sx, v.h * sy};
  mapping.screenSize = {v.w, v.h};
  Input::SetViewMapping(mapping);
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_KEYDOWN:
      // A held F11 would otherwise flip the mode on each key repeat.
      if (e.key.repeat != 0) return;
      // F11 is taken first and never reaches the handler. The SDLK_F codes are consecutive, so F5
      // gives 4 + 1 = 5.
      if (e.key.keysym.sym == SDLK_F11)
        ToggleFullscreen();
      else if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12 && functionKey_)
        functionKey_(static_cast<int>(e.key.keysym.sym - SDLK_F1) + 1);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      if (background_) background_(e.type == SDL_APP_WILLENTERBACKGROUND);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateView();
      if (background_ && e.window.event == SDL_WINDOWEVENT_MINIMIZED) background_(true);
      if (background_ && e.window.event == SDL_WINDOWEVENT_RESTORED) background_(false);
      break;
    default:
      break;
  }
  // Only events that broke out of the switch get here: window events, after their handling above,
  // and types it doesn't name.
  HandleSdlInputEvent(e);
}

bool Window::PumpEvents() {
  // Offscreen the SDL queue is left untouched.
  if (!window_) return !quit_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !quit_;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateView();
}

void Window::Present() {
  if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

bool Window::SavePng(const std::filesystem::path& file) {
  if (!renderer_) {
    Log::Error("cannot save a screenshot: nothing is drawn");
    return false;
  }
  // Offscreen this borrows the target itself; for a window it becomes a copy owned here, and the
  // end frees only that copy.
  SDL_Surface* shot = surface_;
  if (!surface_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      Log::Error(std::string("cannot read the frame for a screenshot: ") + SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Never through a link planted where the picture goes.
  int fd = Paths::OpenForWriting(file, false);
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (fd >= 0 && !out) ::close(fd);
  // SDL_TRUE hands the FILE to the stream, so SDL_RWclose also closes the file and its descriptor.
  SDL_RWops* rw = out ? SDL_RWFromFP(out, SDL_TRUE) : nullptr;
  // The picture sits in the stream's buffer until it is flushed: a full disk
  // says so only then, so the flush and the close are checked too.
  bool ok = rw && IMG_SavePNG_RW(shot, rw, 0) == 0;
  std::string why = out ? IMG_GetError() : std::strerror(errno);
  // IMG_SavePNG_RW was given 0 and left the stream open, so out can still be flushed.
  if (ok && (std::fflush(out) != 0 || std::ferror(out))) {
    ok = false;
    why = std::strerror(errno);
  }
  // Closes even after a failure, but then keeps the earlier reason.
  if (rw && SDL_RWclose(rw) != 0 && ok) {
    ok = false;
    why = SDL_GetError();
  }
  if (!ok) Log::Error("cannot write the screenshot " + file.string() + ": " + why);
  if (shot != surface_) SDL_FreeSurface(shot);
  return ok;
}

// A failed read also gives 0, the same value as a fully transparent black pixel.
unsigned Window::ReadPixel(int x, int y) {
  if (!renderer_) return 0;
  SDL_Rect r{x, y, 1, 1};
  Uint32 pixel = 0;
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 0;
  return pixel;
}

}  // namespace bs
