#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace bs {

// One scripted action of a replay, at `at` seconds of game time.
struct ReplayAction {
  enum class Kind { Tap, Shoot, Touch, App };

  double at = 0;
  Kind kind = Kind::Tap;
  std::string button;                    // tap: the name of the button's object
  Vec2 world;                            // shoot: where the finger goes down and up, world units
  double hold = 0.2;                     // shoot: seconds between the press and the release
  TouchPhase phase = TouchPhase::Began;  // touch
  Vec2 screen;                           // touch: screen pixels, origin bottom left
  int finger = -1;                       // touch: a finger of the touch screen (0..9); -1: the one scripted touch
  bool background = false;               // app: sent to the background (true) or back to the front
};

// The actions of a replay's input file, {"actions": [...]}, in the order
// they happen: sorted by time, ties kept in file order.
class ReplayScript {
 public:
  // Far more than a day of touches; a larger file is not read.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // nullopt, with "file: what is wrong" in `error`, for a file that cannot be
  // read or is not a valid script.
  static std::optional<ReplayScript> Load(const std::filesystem::path& file, std::string& error);
  // `source` names the text in error messages.
  static std::optional<ReplayScript> Parse(std::string_view text, const std::string& source, std::string& error);

  const std::vector<ReplayAction>& actions() const { return actions_; }

 private:
  std::vector<ReplayAction> actions_;
};

}  // namespace bs
