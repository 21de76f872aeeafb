/*
 * Feeds SDL events and scripted touches into the input layer and checks the single touch that game
 * code sees after each frame. Events are queued as they arrive and applied by the input system
 * when the engine runs a frame, so tests send events first, run a frame, then read the touch.
 * Window positions count y down from the top, screen positions count it up from the bottom, and
 * the view mapping converts between them. Input is static, so the fixture resets it before and
 * after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSdl.h"
#include "platform/input/InputSystem.h"

namespace {

using bs::Input;
using bs::TouchPhase;
using bs::Vec2;

// An engine whose frames run the input phase, on a 400 x 800 window that is
// the whole view.
struct InputTest : ::testing::Test {
  bs::Engine engine;
  bs::InputSystem input;

  InputTest() {
    Input::Reset();
    Input::SetViewMapping(bs::ViewMapping::Window(400, 800));
    engine.AddSystem(input);
  }
  ~InputTest() override { Input::Reset(); }

  void Frame() { engine.RunFrame(1 / 60.f); }

  // The phase of touch 0 after one frame, or nothing when no touch is down.
  std::string PhaseAfterFrame() {
    // Runs a whole frame, so two calls in a row see two successive phases, such as began and then
    // stationary.
    Frame();
    return Input::touchCount() ? bs::TouchPhaseName(Input::GetTouch(0).phase) : "none";
  }

  static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep x, y and which in different structures,
    // so the one matching the type must be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    bs::HandleSdlInputEvent(e);
  }
  // x and y are fractions of the window from 0 to 1, with y counted down, not pixels as for the
  // mouse.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    bs::HandleSdlInputEvent(e);
  }
  static void FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bs::HandleSdlInputEvent(e);
  }
};

TEST_F(InputTest, MousePressDragReleaseGoesThroughEveryPhase) {
  EXPECT_EQ(PhaseAfterFrame(), "none");
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
  EXPECT_EQ(PhaseAfterFrame(), "began");
  // 800 - 700 = 100.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 100}));  // y counts up from the bottom
  EXPECT_EQ(PhaseAfterFrame(), "stationary");

  Mouse(SDL_MOUSEMOTION, 110, 690);
  Mouse(SDL_MOUSEMOTION, 130, 680);
  EXPECT_EQ(PhaseAfterFrame(), "moved");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{130, 120}));
  // Measured from the last frame's position, not the last event: (130, 120) - (100, 100) = (30,
  // 20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, 20}));  // both motions of the frame
  EXPECT_EQ(PhaseAfterFrame(), "stationary");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

  // The release moves the touch by itself: x goes from 130 to 140 with no motion event before it.
  Mouse(SDL_MOUSEBUTTONUP, 140, 680);
  EXPECT_EQ(PhaseAfterFrame(), "ended");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{140, 120}));
  EXPECT_EQ(PhaseAfterFrame(), "none");
}

TEST_F(InputTest, MouseWithoutTheLeftButtonOnlyMovesThePointer) {
  Mouse(SDL_MOUSEMOTION, 40, 760);
  // A right press starts no touch, but the pointer position is kept up to date: y is 800 - 760 =
  // 40.
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 760, SDL_BUTTON_RIGHT);
  EXPECT_EQ(PhaseAfterFrame(), "none");
  EXPECT_EQ(Input::mousePosition(), (Vec2{40, 40}));
}

TEST_F(InputTest, ScriptedTouchesGoThroughTheSamePhases) {
  Input::InjectTouch(TouchPhase::Began, {10, 20});
  EXPECT_EQ(Input::touchCount(), 0) << "applied at the next input phase, not at once";
  EXPECT_EQ(PhaseAfterFrame(), "began");
  Input::InjectTouch(TouchPhase::Moved, {15, 30});
  EXPECT_EQ(PhaseAfterFrame(), "moved");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 10}));
  Input::InjectTouch(TouchPhase::Ended, {15, 30});
  EXPECT_EQ(PhaseAfterFrame(), "ended");
  EXPECT_EQ(PhaseAfterFrame(), "none");
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsItsBeginAndItsEnd) {
  Input::InjectTouch(TouchPhase::Began, {10, 20});
  Input::InjectTouch(TouchPhase::Moved, {12, 22});
  Input::InjectTouch(TouchPhase::Ended, {12, 22});
  Input::InjectTouch(TouchPhase::Began, {50, 60});
  // Four events take three frames. A begin is never merged with what follows it, and the second
  // begin waits until the first touch has shown its end, so no phase is lost.
  EXPECT_EQ(PhaseAfterFrame(), "began");
  EXPECT_EQ(PhaseAfterFrame(), "ended");  // the move merges into the end
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{12, 22}));
  EXPECT_EQ(PhaseAfterFrame(), "began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 60}));
}

TEST_F(InputTest, ScriptedTouchesThatContradictTheFingerAreRefused) {
  bs::LogCapture log;
  // Refused because no touch is down. The first begin is accepted, and the second is refused
  // because that touch is already held, which makes two warnings. No frame has run yet, so the
  // check counts queued touches too.
  Input::InjectTouch(TouchPhase::Moved, {1, 1});
  Input::InjectTouch(TouchPhase::Began, {1, 1});
  Input::InjectTouch(TouchPhase::Began, {2, 2});
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 2);
  EXPECT_EQ(PhaseAfterFrame(), "began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{1, 1}));
}

TEST_F(InputTest, LosingFocusCancelsAHeldTouch) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
  Frame();
  Mouse(SDL_MOUSEMOTION, 120, 700);
  FocusLost();
  // The motion and the loss of focus fall in one frame: the phase is the cancel, and the position
  // is that of the last motion.
  EXPECT_EQ(PhaseAfterFrame(), "canceled");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{120, 100}));
  Mouse(SDL_MOUSEBUTTONUP, 120, 700);  // the release after a cancel is nobody's
  EXPECT_EQ(PhaseAfterFrame(), "none");
  FocusLost();  // nothing held: nothing to cancel
  EXPECT_EQ(PhaseAfterFrame(), "none");
  // A cancel must leave no finger marked as held, or this press would be ignored.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  EXPECT_EQ(PhaseAfterFrame(), "began");
}

TEST_F(InputTest, OnlyTheFirstFingerIsTrackedAndSynthesisedEventsAreIgnored) {
  // Finger 7 is at (0.25 x 400, (1 - 0.75) x 800) = (100, 200). It owns the touch until it lifts,
  // whatever other fingers or the mouse do.
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);                                     // a second finger
  // SDL_TOUCH_MOUSEID marks mouse events that SDL makes from a touch. Taking them as well would
  // count the same finger twice.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 600, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy of the finger
  EXPECT_EQ(PhaseAfterFrame(), "began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));

  Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONUP, 100, 600);  // a real mouse, but the finger holds the touch
  EXPECT_EQ(PhaseAfterFrame(), "stationary");

  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  EXPECT_EQ(PhaseAfterFrame(), "moved");
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{200, 400}));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  EXPECT_EQ(PhaseAfterFrame(), "ended");
}

TEST_F(InputTest, LetterboxedWindowMapsToTheView) {
  // A 1080 x 1920 view in a 1000 x 1000 window: bars left and right.
  Input::SetViewMapping(bs::ViewMapping::Letterboxed({1000, 1000}, {1080, 1920}));
  // Height limits the fit: the view is scaled by 1000 / 1920, so it is 1080 x 1000 / 1920 = 562.5
  // wide, with bars of 218.75 on each side.
  const float left = (1000 - 562.5f) / 2;
  struct Case {
    Vec2 window;
    Vec2 screen;
  } cases[] = {
      {{left, 0}, {0, 1920}},
      {{left + 562.5f, 1000}, {1080, 0}},
      {{500, 500}, {540, 960}},
      {{0, 1000}, {-left * 1920 / 1000, 0}},  // in a bar: outside the view, not clamped
  };
  for (const Case& c : cases) {
    // Window x = 0 lies 218.75 pixels left of the view, which gives -218.75 x 1920 / 1000 = -420
    // on the screen.
    Vec2 got = Input::WindowToScreen(c.window);
    EXPECT_NEAR(got.x, c.screen.x, 1e-3f) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(got.y, c.screen.y, 1e-3f) << c.window.x << "," << c.window.y;
  }

  // Fingers report fractions of the whole window, bars included.
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
  Frame();
  // The finger is at window (500, 250), so x is (500 - 218.75) x 1.92 = 540 and y is (1000 - 250)
  // x 1.92 = 1440.
  EXPECT_NEAR(Input::GetTouch(0).position.x, 540, 1e-3f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 1440, 1e-3f);
}

TEST_F(InputTest, PointerOverUIAsksTheInstalledTest) {
  EXPECT_FALSE(Input::IsPointerOverUI({5, 5})) << "no UI test: nothing is over UI";
  Input::SetPointerOverUITest([](Vec2 p) { return p.y > 700; });
  EXPECT_TRUE(Input::IsPointerOverUI({5, 750}));
  EXPECT_FALSE(Input::IsPointerOverUI({5, 5}));
  Input::InjectTouch(TouchPhase::Began, {5, 760});
  // The touch is only queued until a frame runs. After it, the call without a point tests the
  // touch's position, where 760 is above the limit of 700.
  Frame();
  EXPECT_TRUE(Input::IsPointerOverUI());
}

TEST_F(InputTest, AskingForAMissingTouchIsAnErrorLine) {
  bs::LogCapture log;
  // With no touch down the call still returns a touch, placed at (0, 0), and logs the index asked
  // for. Callers should check touchCount first.
  bs::Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.position, (Vec2{0, 0}));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "GetTouch(0)"));
}

}  // namespace
