#pragma once

#include <functional>

#include "platform/core/Math.h"

namespace bs {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

// One finger on the screen as the game sees it in a frame.
struct Touch {
  int fingerId = 0;    // 0 for the one touch the game reads
  Vec2 position;       // screen pixels, origin at the bottom left of the view
  Vec2 deltaPosition;  // screen pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Where the game's view sits in the window, so that letterboxed bars don't
// shift touches. Window units are those of SDL's mouse events (origin top
// left); screen pixels are what touches and the camera use.
struct ViewMapping {
  Vec2 windowSize{1080, 1920};  // window units
  Vec2 viewOrigin{0, 0};        // top-left corner of the view in the window, window units
  Vec2 viewSize{1080, 1920};    // the view's extent in the window, window units
  Vec2 screenSize{1080, 1920};  // the view's extent in screen pixels

  // The whole window is the view, one screen pixel per window unit.
  static ViewMapping Window(float width, float height);
  // A view of `screen` pixels scaled to fit the window, centred, with bars.
  static ViewMapping Letterboxed(Vec2 window, Vec2 screen);
};

// Touch input. Only the first finger on the screen is tracked (touch 0); the
// mouse acts as that finger. Events from SDL (see InputSdl.h) and scripted
// touches (InjectTouch) are queued and applied in the frame's input phase by
// InputSystem, so every phase a finger goes through is seen for one frame.
class Input {
 public:
  static int touchCount();
  // index 0 while touchCount() is 1; anything else is an error line and a
  // default touch.
  static Touch GetTouch(int index);
  // The mouse (or the tracked finger) in screen pixels, last known place.
  static Vec2 mousePosition();

  // The UI installs the test that says whether a screen point is over one
  // of its elements; without a test nothing is.
  using PointerOverUITest = std::function<bool(Vec2 screenPosition)>;
  static void SetPointerOverUITest(PointerOverUITest test);
  static bool IsPointerOverUI(Vec2 screenPosition);
  // At touch 0 when a touch is down, else at the mouse position.
  static bool IsPointerOverUI();

  // Scripted input (headless runs, tests): applied at the next input phase.
  static void InjectTouch(TouchPhase phase, Vec2 screenPosition);

  static void SetViewMapping(const ViewMapping& mapping);
  static const ViewMapping& viewMapping();
  // Window units (origin top left) to screen pixels (origin bottom left).
  static Vec2 WindowToScreen(Vec2 windowPoint);
  // Screen pixels back to window units.
  static Vec2 ScreenToWindow(Vec2 screenPoint);

  // Engine side: queue a finger event in window units (from the SDL entry).
  static void QueueWindowTouch(TouchPhase phase, Vec2 windowPoint);
  static void SetMouseWindowPosition(Vec2 windowPoint);
  // Ends a held touch as cancelled (focus lost).
  static void QueueCancel();
  // Whether the queued stream leaves a finger down: a second finger or a
  // second press is ignored until it lifts.
  static bool pointerDown();
  // Called once per frame by InputSystem: ages last frame's touch and
  // applies what was queued since.
  static void BeginFrame();
  // Drops every touch, queued event, the UI test and the mapping.
  static void Reset();
};

}  // namespace bs
