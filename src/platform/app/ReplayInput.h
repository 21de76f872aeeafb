#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/app/ReplayScript.h"

namespace bs {

// Feeds a replay's actions to touch input, frame by frame. Frame n (the
// first is 1) ends at n frame times of game time; an action at time t goes
// to the first frame that reaches t, and is queued just before that frame
// runs so that its input phase sees it.
//
// A tap presses at the centre of the named button and lifts one frame later;
// a shot presses at the world point and lifts there after its hold (at least
// a frame). A tap on a button that cannot be pressed (missing, hidden,
// covered, switched off) is skipped with a warning: the run goes on. A
// touch with a finger goes in as the touch screen's event; an app action
// goes to `onApp` (true: to the background).
class ReplayInput {
 public:
  using AppHandler = std::function<void(bool background)>;
  ReplayInput(const ReplayScript& script, double frameTime, AppHandler onApp = {});

  // The last frame that gets a touch; 0 for an empty script.
  std::int64_t lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }
  // Queues the touches due in `frame`; call it once per frame, in order.
  void Feed(std::int64_t frame);

 private:
  struct Step {
    std::int64_t frame;
    std::size_t action;
    TouchPhase phase;
    bool release;  // a tap's or a shot's lift, where its press went down
  };

  std::optional<Vec2> PressPoint(const ReplayAction& action) const;

  std::vector<ReplayAction> actions_;
  AppHandler onApp_;
  std::vector<Step> steps_;                     // in frame order
  std::vector<std::optional<Vec2>> pressedAt_;  // per action: where its press went down
  std::size_t next_ = 0;
};

}  // namespace bs
