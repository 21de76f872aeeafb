/*
 * Turns SDL finger, left-button and focus events into one tracked touch in Input. An event is
 * first filtered for the doubles SDL makes between mouse and touch, then checked against the
 * holder: only the device that began the touch may move or end it. Whether a touch is down is
 * asked of Input each time, so the holder has a meaning only while Input says so. Scripted fingers
 * are built as SDL events and take the same path.
 */
#include "platform/input/InputSdl.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace bs {
namespace {

// Which device holds the one tracked touch. Only read while a touch is
// down, so a reset of Input leaves nothing stale behind.
struct Holder {
  bool mouse = false;
  SDL_TouchID touchId = 0;
  SDL_FingerID fingerId = 0;
};
Holder holder;

// SDL gives finger positions as fractions of the window, so x = 0.5 in an 800 wide window becomes
// 400.
Vec2 FingerToWindow(const SDL_TouchFingerEvent& f) {
  Vec2 window = Input::viewMapping().windowSize;
  return {f.x * window.x, f.y * window.y};
}

// Finger ids are told apart only within one touch device, so the device id must match too.
bool HoldsFinger(const SDL_TouchFingerEvent& f) {
  return Input::pointerDown() && !holder.mouse && holder.touchId == f.touchId && holder.fingerId == f.fingerId;
}

bool HoldsMouse() { return Input::pointerDown() && holder.mouse; }

}  // namespace

bool HandleSdlInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
      // Fingers SDL makes up from the mouse would count the mouse twice.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (!Input::pointerDown()) {
        holder = {false, event.tfinger.touchId, event.tfinger.fingerId};
        Input::QueueWindowTouch(TouchPhase::Began, FingerToWindow(event.tfinger));
      }
      // A second finger is swallowed here: it starts nothing, yet the event still counts as touch
      // input.
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (HoldsFinger(event.tfinger)) {
        Vec2 at = FingerToWindow(event.tfinger);
        Input::SetMouseWindowPosition(at);
        Input::QueueWindowTouch(event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, at);
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A mouse made up from a finger: the finger events already count.
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      // The mouse position follows the mouse even while a finger holds the touch; only the touch
      // phases depend on the holder.
      Input::SetMouseWindowPosition(at);
      if (event.type == SDL_MOUSEBUTTONDOWN && !Input::pointerDown()) {
        holder = {true, 0, 0};
        Input::QueueWindowTouch(TouchPhase::Began, at);
      } else if (event.type == SDL_MOUSEBUTTONUP && HoldsMouse()) {
        Input::QueueWindowTouch(TouchPhase::Ended, at);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      Vec2 at{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      Input::SetMouseWindowPosition(at);
      if (HoldsMouse()) Input::QueueWindowTouch(TouchPhase::Moved, at);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      Input::QueueCancel();
      return true;
    default:
      return false;
  }
}

void InjectSdlFinger(int finger, TouchPhase phase, Vec2 screenPosition) {
  SDL_Event event{};
  switch (phase) {
    case TouchPhase::Began:
      event.type = SDL_FINGERDOWN;
      break;
    case TouchPhase::Moved:
      event.type = SDL_FINGERMOTION;
      break;
    case TouchPhase::Ended:
      event.type = SDL_FINGERUP;
      break;
    default:
      return;
  }
  const Vec2 window = Input::viewMapping().windowSize;
  // Guards the divisions below, which undo the scaling that FingerToWindow applies again in the
  // handler.
  if (window.x <= 0 || window.y <= 0) return;
  const Vec2 at = Input::ScreenToWindow(screenPosition);
  // Must differ from SDL_MOUSE_TOUCHID, or the handler would drop the event as one made from the
  // mouse.
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = at.x / window.x;
  event.tfinger.y = at.y / window.y;
  event.tfinger.pressure = 1;
  HandleSdlInputEvent(event);
}

}  // namespace bs
