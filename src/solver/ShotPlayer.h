#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "solver/RoundProbe.h"

namespace bs {
class Engine;
class ReplayInput;
}  // namespace bs

namespace KX {

// One shot of a solution: the press goes down at `frame` (the first frame is
// 1) at the world point `target` and lifts a frame later, which fires. `wait`
// is how many frames after the player may shoot it is pressed: what a
// player who follows the solution waits for.
struct Shot {
  std::int64_t frame = 0;
  bs::Vec2 target;
  std::int64_t wait = 0;
};

// How one shot played out.
enum class ShotEnd : std::int32_t {
  Ready,     // the player may shoot again
  Won,       // the round is won and rated
  Lost,      // the round is lost
  NotFired,  // the touch fired no bullet (over the HUD, off the view)
  Stuck,     // neither shootable again nor decided for a long while
};

struct ShotOutcome {
  ShotEnd end = ShotEnd::Stuck;
  RoundState state;         // as it ended
  std::int64_t frames = 0;  // simulated for it
};

// Plays a level's round in this process frame by frame, through the very
// touches a replay input makes, so that what the solver sees is what the
// written solution replays.
class ShotPlayer {
 public:
  ShotPlayer(bs::Engine& engine, double frameTime);
  ~ShotPlayer();

  std::int64_t frame() const { return frame_; }
  const RoundProbe& probe() const { return *probe_; }

  // Taps the start button and runs until the player may first shoot. False,
  // with the reason in `error`, when the scene is no playable level.
  bool Start(std::string& error);
  // The point to press for a shot at `angle` (radians from +x) from the
  // muzzle now: near it, on the view and off the HUD; nullopt when none is.
  std::optional<bs::Vec2> AimPoint(double angle) const;
  // The point `radius` world units from the muzzle at `angle`, as the input
  // file holds it; nullopt when it is off the view or over the HUD.
  std::optional<bs::Vec2> AimPointAt(double angle, double radius) const;
  // The direction (radians from +x) and distance of `target` from the muzzle now.
  std::optional<std::pair<double, double>> Polar(bs::Vec2 target) const;
  // The touch pixels whose centres lie `radius` screen pixels (to half a
  // pixel) from the muzzle and within `halfWidth` radians of `angle`, as world
  // points: what a finger can press along that line.
  std::vector<bs::Vec2> TouchPoints(double angle, double halfWidth, double radius) const;
  // Plays `frames` frames without touching. False when the round is decided
  // or the player may no longer shoot.
  bool WaitFrames(std::int64_t frames);
  // Plays `frames` frames without touching, then on until the player may
  // shoot, as a player who meant to shoot then would: a moment when shooting
  // is held back (an enemy being counted out) delays the shot, it does not
  // lose the round. False when the round is decided first.
  bool WaitToShoot(std::int64_t frames);
  // Fires at `target` on the next frame and plays on until the player may
  // shoot again or the round is decided.
  ShotOutcome Fire(bs::Vec2 target);

  // The input file's text for these shots, after the start tap.
  static std::string ScriptText(const std::vector<Shot>& shots, double frameTime);

 private:
  void Queue(const std::string& actionsJson);
  void Step();

  bs::Engine& engine_;
  double frameTime_;
  std::int64_t frame_ = 0;
  std::vector<std::unique_ptr<bs::ReplayInput>> inputs_;
  std::unique_ptr<RoundProbe> probe_;
};

}  // namespace KX
