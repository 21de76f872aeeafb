/*
 * Turns a time-ordered list of replay actions into input steps tied to frame numbers, and hands
 * them out as the frames come. The constructor expands an action into at most two steps and sorts
 * them by frame; Feed then moves next_ forward through that list and never goes back. The point of
 * a tap or shot is worked out only when its press is due, from the buttons or camera of that
 * moment, and pressedAt_ keeps it for the lift.
 */
#include "platform/app/ReplayInput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSdl.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace bs {
namespace {

// A little slack so that float frame times reach a time given in decimals.
std::int64_t FrameAt(double seconds, double frameTime) {
  // With frames of 1/60 s, 0.5 s gives frame 30 and 0.51 s (30.6 frames) gives 31. Time 0 gives 0,
  // raised to 1 below because frames count from 1.
  double frames = std::ceil(seconds / frameTime - 1e-6);
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
}

std::string When(const ReplayAction& a) { return " at " + FormatFloat(static_cast<float>(a.at)) + " s"; }

// The first button on an object of that name: active ones first, so that a
// hidden copy does not shadow the one on screen.
Button* FindButton(const std::string& name, bool active) {
  for (Scene* scene : SceneManager::LoadedScenes())
    for (Button* b : scene->FindObjectsOfType<Button>(!active))
      if (b->gameObject().name() == name) return b;
  return nullptr;
}

// The screen point that presses the button, or why there is none.
std::optional<Vec2> ButtonCentre(const std::string& name, std::string& why) {
  Button* button = FindButton(name, true);
  if (!button) {
    // The second, wider search only chooses the message: it tells a hidden button from a missing
    // one.
    why = FindButton(name, false) ? "the button is not visible" : "no button has that name";
    return std::nullopt;
  }
  if (!button->isActiveAndEnabled()) {
    why = "the button is switched off";
    return std::nullopt;
  }
  if (!button->interactable) {
    why = "the button is not interactable";
    return std::nullopt;
  }
  auto* rect = button->GetComponent<UIRect>();
  if (!rect) {
    why = "the button has no rectangle";
    return std::nullopt;
  }
  // Up to date even before the first frame has laid the UI out.
  UISystem::LayoutAll();
  Vec2 centre = button->transform().TransformPoint(rect->rect().center());
  Graphic* hit = UISystem::Raycast(centre);
  // The graphic hit may belong to a child of the button, so the Button is looked up from it. If
  // that is another one or none, a touch here would not press this button.
  if (!hit || hit->gameObject().GetComponentInParent<Button>() != button) {
    why = hit ? "the button is covered by \"" + hit->gameObject().name() + "\""
              : "nothing of the button catches the pointer";
    return std::nullopt;
  }
  return centre;
}

}  // namespace

ReplayInput::ReplayInput(const ReplayScript& script, double frameTime, AppHandler onApp)
    : actions_(script.actions()), onApp_(std::move(onApp)), pressedAt_(actions_.size()) {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const ReplayAction& a = actions_[i];
    const std::int64_t at = FrameAt(a.at, frameTime);
    switch (a.kind) {
      case ReplayAction::Kind::Tap:
        steps_.push_back({at, i, TouchPhase::Began, false});
        steps_.push_back({at + 1, i, TouchPhase::Ended, true});
        break;
      case ReplayAction::Kind::Shoot:
        steps_.push_back({at, i, TouchPhase::Began, false});
        // A hold of 0 would put the lift in the press's own frame, so it moves to the next. With
        // 1/60 s frames, a shot at 1 s held for 0.2 s presses in frame 60 and lifts in 72.
        steps_.push_back({std::max(at + 1, FrameAt(a.at + a.hold, frameTime)), i, TouchPhase::Ended, true});
        break;
      case ReplayAction::Kind::Touch:
        // A held touch that does not move is stationary by itself.
        if (a.phase != TouchPhase::Stationary) steps_.push_back({at, i, a.phase, false});
        break;
      case ReplayAction::Kind::App:
        steps_.push_back({at, i, TouchPhase::Stationary, false});
        break;
    }
  }
  // Stable, so that steps due in one frame keep the order of their actions: a tap's lift in frame
  // 61 goes in before a later action's press in 61.
  std::stable_sort(steps_.begin(), steps_.end(), [](const Step& x, const Step& y) { return x.frame < y.frame; });
}

std::optional<Vec2> ReplayInput::PressPoint(const ReplayAction& a) const {
  switch (a.kind) {
    case ReplayAction::Kind::Tap: {
      std::string why;
      auto centre = ButtonCentre(a.button, why);
      if (!centre) Log::Warning("replay: tap \"" + a.button + "\"" + When(a) + " skipped: " + why);
      return centre;
    }
    case ReplayAction::Kind::Shoot: {
      const Camera* camera = Camera::main();
      if (!camera) {
        Log::Warning("replay: shot" + When(a) + " skipped: no camera to aim through");
        return std::nullopt;
      }
      return camera->WorldToScreenPoint({a.world.x, a.world.y, 0}).xy();
    }
    case ReplayAction::Kind::Touch:
    case ReplayAction::Kind::App:
      return a.screen;
  }
  return std::nullopt;
}

void ReplayInput::Feed(std::int64_t frame) {
  for (; next_ < steps_.size() && steps_[next_].frame <= frame; ++next_) {
    const Step& step = steps_[next_];
    const ReplayAction& action = actions_[step.action];
    if (action.kind == ReplayAction::Kind::App) {
      if (onApp_) onApp_(action.background);
      continue;
    }
    if (action.kind == ReplayAction::Kind::Touch && action.finger >= 0) {
      InjectSdlFinger(action.finger, action.phase, action.screen);
      continue;
    }
    // A lift reuses the stored point, even if the button or camera has moved since the press. A
    // scripted touch has release false in each phase, so it takes its own screen point every time.
    std::optional<Vec2>& point = pressedAt_[step.action];
    if (!step.release) point = PressPoint(actions_[step.action]);
    // A release whose press was skipped is skipped with it.
    if (point) Input::InjectTouch(step.phase, *point);
  }
}

}  // namespace bs
