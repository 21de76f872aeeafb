/*
 * Turns finger and mouse events into at most one touch, steady for a whole frame. InjectTouch,
 * QueueWindowTouch and QueueCancel go through Queue, which admits only events that fit the stream
 * so far; BeginFrame then ages the current touch and feeds the queue to ApplyOne until an event
 * has to wait. Two notions of "down" therefore exist: pointerDown follows what was queued, while
 * active follows what the game sees and can lag by some frames.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace bs {
namespace {

struct QueuedTouch {
  TouchPhase phase;
  Vec2 position;  // screen pixels
};

struct InputState {
  bool active = false;  // a touch is reported this frame
  bool changedThisFrame = false;
  Touch touch;
  bool pointerDown = false;  // after every queued event
  std::vector<QueuedTouch> queue;
  Vec2 mouse;
  ViewMapping mapping;
  Input::PointerOverUITest overUI;

  InputState() { queue.reserve(64); }
};

InputState& state() {
  static InputState s;
  return s;
}

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Keeps the stream consistent: a press only when up, the rest only when down.
bool Queue(TouchPhase phase, Vec2 position) {
  InputState& s = state();
  if (phase == TouchPhase::Stationary) return false;
  // Began needs the pointer up and the other phases need it down, so equal sides mean a misfit:
  // Began while down is true == true, Ended while up is false == false.
  if ((phase == TouchPhase::Began) == s.pointerDown) return false;
  s.pointerDown = phase == TouchPhase::Began || phase == TouchPhase::Moved;
  s.queue.push_back({phase, position});
  return true;
}

enum class Apply { Done, Drop, Defer };

// One queued event against this frame's touch. A frame shows a begin or an
// end only once, so an event that would hide one waits for the next frame.
Apply ApplyOne(InputState& s, const QueuedTouch& e) {
  Touch& t = s.touch;
  if (e.phase == TouchPhase::Began) {
    // After an end applied this frame, a new press waits so that the end is seen; any other press
    // during an active touch is discarded.
    if (s.active) return s.changedThisFrame && IsEnd(t.phase) ? Apply::Defer : Apply::Drop;
    s.active = true;
    t = Touch{0, e.position, Vec2{}, TouchPhase::Began};
    return Apply::Done;
  }
  if (!s.active) return Apply::Drop;
  // A tap queued whole between two frames is spread out: Began in the first frame, Ended in the
  // second, no touch in the third.
  if (t.phase == TouchPhase::Began || IsEnd(t.phase)) return Apply::Defer;
  // Moves within a frame add up: from x 10, events at 14 and 20 give 4 and 6, so a delta of 10.
  t.deltaPosition += e.position - t.position;
  t.position = e.position;
  t.phase = e.phase;
  return Apply::Done;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

ViewMapping ViewMapping::Window(float width, float height) {
  return {{width, height}, {0, 0}, {width, height}, {width, height}};
}

ViewMapping ViewMapping::Letterboxed(Vec2 window, Vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return Window(window.x, window.y);
  // The smaller ratio fits both sides: a 1000x1000 window and a 500x1000 screen give scale 1, a
  // 500x1000 view and an origin at (250, 0).
  float scale = std::min(window.x / screen.x, window.y / screen.y);
  Vec2 view = screen * scale;
  return {window, (window - view) * 0.5f, view, screen};
}

int Input::touchCount() { return state().active ? 1 : 0; }

Touch Input::GetTouch(int index) {
  if (index != 0 || !state().active) {
    Log::Error("Input::GetTouch(" + std::to_string(index) + "): only " + std::to_string(touchCount()) +
               " touch(es) on the screen");
    return {};
  }
  return state().touch;
}

Vec2 Input::mousePosition() { return state().mouse; }

void Input::SetPointerOverUITest(PointerOverUITest test) { state().overUI = std::move(test); }

bool Input::IsPointerOverUI(Vec2 screenPosition) {
  const auto& test = state().overUI;
  return test && test(screenPosition);
}

bool Input::IsPointerOverUI() {
  const InputState& s = state();
  return IsPointerOverUI(s.active ? s.touch.position : s.mouse);
}

void Input::InjectTouch(TouchPhase phase, Vec2 screenPosition) {
  if (!Queue(phase, screenPosition))
    Log::Warning(std::string("scripted touch '") + TouchPhaseName(phase) +
                 "' ignored: " + (state().pointerDown ? "a touch is already down" : "no touch is down"));
}

void Input::SetViewMapping(const ViewMapping& mapping) { state().mapping = mapping; }

const ViewMapping& Input::viewMapping() { return state().mapping; }

Vec2 Input::WindowToScreen(Vec2 p) {
  const ViewMapping& m = state().mapping;
  if (m.viewSize.x <= 0 || m.viewSize.y <= 0) return {};
  // Scale factors first, so that an unscaled view maps pixels exactly.
  float sx = m.screenSize.x / m.viewSize.x;
  float sy = m.screenSize.y / m.viewSize.y;
  // Flips y: in an unscaled view 1920 high with its origin at 0, window y 100 becomes screen y
  // 1820.
  return {(p.x - m.viewOrigin.x) * sx, (m.viewSize.y - (p.y - m.viewOrigin.y)) * sy};
}

Vec2 Input::ScreenToWindow(Vec2 p) {
  const ViewMapping& m = state().mapping;
  if (m.screenSize.x <= 0 || m.screenSize.y <= 0) return {};
  float sx = m.viewSize.x / m.screenSize.x;
  float sy = m.viewSize.y / m.screenSize.y;
  return {m.viewOrigin.x + p.x * sx, m.viewOrigin.y + m.viewSize.y - p.y * sy};
}

void Input::QueueWindowTouch(TouchPhase phase, Vec2 windowPoint) { Queue(phase, WindowToScreen(windowPoint)); }

void Input::SetMouseWindowPosition(Vec2 windowPoint) { state().mouse = WindowToScreen(windowPoint); }

void Input::QueueCancel() {
  InputState& s = state();
  if (!s.pointerDown) return;
  // Cancelled where the finger was last queued.
  Vec2 at = s.queue.empty() ? s.touch.position : s.queue.back().position;
  Queue(TouchPhase::Canceled, at);
}

bool Input::pointerDown() { return state().pointerDown; }

void Input::BeginFrame() {
  InputState& s = state();
  if (s.active) {
    // An end has now been visible for its one frame; a touch still held turns stationary unless a
    // queued event changes it below.
    if (IsEnd(s.touch.phase)) {
      s.active = false;
    } else {
      s.touch.phase = TouchPhase::Stationary;
      s.touch.deltaPosition = {};
    }
  }
  s.changedThisFrame = false;

  std::size_t used = 0;
  for (; used < s.queue.size(); ++used) {
    Apply result = ApplyOne(s, s.queue[used]);
    // Later events stay behind the one that waits, so their order holds when they are retried next
    // frame.
    if (result == Apply::Defer) break;
    if (result == Apply::Done) s.changedThisFrame = true;
  }
  s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));
  if (s.active) s.mouse = s.touch.position;
}

void Input::Reset() {
  InputState& s = state();
  s.active = false;
  s.changedThisFrame = false;
  s.touch = {};
  s.pointerDown = false;
  s.queue.clear();
  s.mouse = {};
  s.mapping = {};
  s.overUI = nullptr;
}

}  // namespace bs
