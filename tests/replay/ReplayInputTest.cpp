/*
 * Plays short JSON scripts through bs::ReplayInput into an engine built in memory, then checks
 * which touches the components saw, in which frame, and what was logged. ReplayStage holds the
 * engine, its systems and a small scene, whose probe component copies touches into the stage's
 * list. A test arranges the stage, calls Play, and compares the list, the clicks and the warnings.
 * The input state is reached through static calls and outlives a stage, so the stage resets it at
 * both ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/ReplayInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace {

using bs::TouchPhase;
using bs::Vec2;

// A touch as the game saw it in a frame.
struct Seen {
  // Counts from 1, like the frame number that Play feeds to the replay.
  std::int64_t frame;
  TouchPhase phase;
  Vec2 position;
  // The floats are compared exactly, so an expected aim has to come from the camera's own
  // calculation, not from a rounded number.
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "frame " << s.frame << " " << bs::TouchPhaseName(s.phase) << " (" << s.position.x << ", "
             << s.position.y << ")";
}

// Writes down every touch phase but the held-still ones.
class TouchProbe : public bs::Component {
 public:
  // Not owned. It must be set before the first touch arrives, because Update uses it without a
  // check.
  std::vector<Seen>* seen = nullptr;
  void Update() override {
    // Touch 0 may only be asked for when there is one. A second finger would go unrecorded.
    if (bs::Input::touchCount() == 0) return;
    bs::Touch t = bs::Input::GetTouch(0);
    // Without this filter a hold from frame 30 to frame 48 would add an entry for each of the 17
    // frames between them.
    if (t.phase != TouchPhase::Stationary) seen->push_back({bs::Time::FrameCount(), t.phase, t.position});
  }
};

// A 1080 x 1920 view with touch input and the UI, a camera at the origin and
// a "Start Button" of 400 x 200 layout units in the middle of the screen.
class ReplayStage {
 public:
  ReplayStage() {
    bs::Input::Reset();
    bs::SetViewSize(1080, 1920);
    engine.AddSystem(input);
    engine.AddSystem(ui);
    auto& s = engine.scenes().active();
    canvas = &s.CreateObject("Canvas");
    canvas->AddComponent<bs::Canvas>();
    button = &Element("Start Button", {400, 200}).AddComponent<bs::Button>();
    // The listener keeps a pointer to this stage, so a stage must stay where it was built and not
    // be copied or moved.
    button->onClick.AddListener([this] { ++clicks; });
    auto& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // The camera stands back from the z = 0 plane, where the shots of these tests aim.
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<bs::Camera>();
    s.CreateObject("Probe").AddComponent<TouchProbe>().seen = &seen;
  }
  ~ReplayStage() {
    // Ends the scene while the systems, the click counter and the list its objects point to still
    // exist. Members are destroyed in reverse order, so the list would otherwise go before the
    // engine.
    engine.scenes().Shutdown();
    bs::Input::Reset();
  }

  // An image element centred on the canvas, drawn over the ones before it.
  bs::GameObject& Element(const char* name, Vec2 size) {
    auto& o = engine.scenes().active().CreateObject(name, &canvas->transform());
    o.AddComponent<bs::UIRect>().sizeDelta = size;
    o.AddComponent<bs::Image>();
    return o;
  }

  // Plays the script for `frames` frames; returns the warnings logged.
  std::vector<std::string> Play(const std::string& json, int frames) {
    std::string error;
    auto script = bs::ReplayScript::Parse(json, "test", error);
    // An ASSERT cannot be used in a function that returns a value, so a script that fails to parse
    // is recorded as a failure and an empty one is played in its place.
    EXPECT_TRUE(script) << error;
    bs::LogCapture log;
    // This step must equal the one given to RunFrame below, or the script's seconds and the
    // engine's frames would drift apart. At 1/60 s, 0.2 s is frame 12.
    bs::ReplayInput replay(script ? *script : bs::ReplayScript{}, 1.0 / 60.0);
    lastFrame = replay.lastFrame();
    for (int frame = 1; frame <= frames; ++frame) {
      // Fed before the frame runs, so that a touch due in this frame is already there when the
      // components update.
      replay.Feed(frame);
      engine.RunFrame(1.0f / 60.0f);
    }
    std::vector<std::string> warnings;
    // Errors count as well as warnings, so a test that expects an empty list also fails on an
    // error.
    for (const auto& e : log.entries())
      if (e.level != bs::LogLevel::Log) warnings.push_back(e.text);
    return warnings;
  }

  static constexpr Vec2 kCentre{540, 960};
  bs::Engine engine;
  bs::InputSystem input;
  bs::UISystem ui;
  bs::GameObject* canvas = nullptr;
  bs::Button* button = nullptr;
  bs::Camera* camera = nullptr;
  int clicks = 0;
  std::vector<Seen> seen;
  std::int64_t lastFrame = 0;
};

TEST(ReplayInputTest, EachTouchComesInTheFirstFrameThatReachesItsTime) {
  ReplayStage stage;
  // Taken from the stage's own camera before the run; the camera does not move, so the shots must
  // land on exactly this point.
  const Vec2 aim = stage.camera->WorldToScreenPoint({1, 2, 0}).xy();
  auto warnings = stage.Play(R"({"actions": [
      {"at": 0, "touch": "began", "screen": {"x": 10, "y": 20}},
      {"at": 0.1, "touch": "moved", "screen": {"x": 30, "y": 40}},
      {"at": 0.15, "touch": "stationary", "screen": {"x": 99, "y": 99}},
      {"at": 0.2, "touch": "ended", "screen": {"x": 30, "y": 40}},
      {"at": 0.5, "shoot": {"x": 1, "y": 2}, "hold": 0.3},
      {"at": 1.0, "shoot": {"x": 1, "y": 2}, "hold": 0}
    ]})",
                             70);
  // The message is evaluated only when the check fails, and then the list has a front element.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const std::vector<Seen> expected = {
      {1, TouchPhase::Began, {10, 20}}, {6, TouchPhase::Moved, {30, 40}}, {12, TouchPhase::Ended, {30, 40}},
      {30, TouchPhase::Began, aim},     {48, TouchPhase::Ended, aim},     {60, TouchPhase::Began, aim},
      {61, TouchPhase::Ended, aim},  // a hold of 0 still lifts a frame later
  };
  EXPECT_EQ(stage.seen, expected);
  // The last shot is pressed at 1.0 s, frame 60, and lifted in frame 61. That is later than any
  // other action and inside the 70 frames played.
  EXPECT_EQ(stage.lastFrame, 61);
}

TEST(ReplayInputTest, ATapPressesTheButtonAtItsCentreAndClicksItOnce) {
  ReplayStage stage;
  auto warnings = stage.Play(R"({"actions": [{"at": 0.2, "tap": "Start Button"}]})", 20);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const std::vector<Seen> expected = {{12, TouchPhase::Began, ReplayStage::kCentre},
                                      {13, TouchPhase::Ended, ReplayStage::kCentre}};
  EXPECT_EQ(stage.seen, expected);
  EXPECT_EQ(stage.clicks, 1);
}

TEST(ReplayInputTest, ATapOnAButtonThatCannotBePressedIsSkippedWithAWarning) {
  struct Case {
    const char* name;
    const char* tapped;
    // Runs on the finished stage, before the first frame.
    std::function<void(ReplayStage&)> arrange;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"unknown name", "Shop Button", [](ReplayStage&) {}, "no button has that name"},
      {"hidden", "Start Button", [](ReplayStage& s) { s.button->gameObject().SetActive(false); },
       "the button is not visible"},
      {"switched off", "Start Button", [](ReplayStage& s) { s.button->SetEnabled(false); },
       "the button is switched off"},
      {"not interactable", "Start Button", [](ReplayStage& s) { s.button->interactable = false; },
       "the button is not interactable"},
      {"covered", "Start Button",
       [](ReplayStage& s) {
         // Added after the button and as large as the view, so it lies over the button's centre,
         // where the tap would land.
         s.Element("Curtain", {1080, 1920});
       },
       "the button is covered by \"Curtain\""},
  };
  for (const Case& c : cases) {
    // A new stage for each case keeps the changes, clicks and touches of one case out of the next.
    ReplayStage stage;
    c.arrange(stage);
    auto warnings = stage.Play(std::string(R"({"actions": [{"at": 0.2, "tap": ")") + c.tapped +
                                   R"("}, {"at": 0.5, "touch": "began", "screen": {"x": 1, "y": 1}}]})",
                               40);
    // One line, and its release makes no second one.
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_EQ(warnings[0], std::string("replay: tap \"") + c.tapped + "\" at 0.2 s skipped: " + c.reason) << c.name;
    EXPECT_EQ(stage.clicks, 0) << c.name;
    // The run goes on: the next action still happens.
    const std::vector<Seen> expected = {{30, TouchPhase::Began, {1, 1}}};
    EXPECT_EQ(stage.seen, expected) << c.name;
  }
}

TEST(ReplayInputTest, AShotWithoutACameraIsSkippedWithAWarning) {
  ReplayStage stage;
  stage.camera->gameObject().SetActive(false);
  auto warnings = stage.Play(R"({"actions": [{"at": 0.5, "shoot": {"x": 1, "y": 2}}]})", 60);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "replay: shot at 0.5 s skipped: no camera to aim through");
  // Neither the press nor the release may arrive. The 60 frames played run well past frame 30,
  // where the press was due.
  EXPECT_TRUE(stage.seen.empty());
}

}  // namespace
