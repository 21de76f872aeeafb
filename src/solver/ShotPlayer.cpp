/*
 * Plays a level frame by frame through the same input script classes that replay a solution file.
 * A shot becomes JSON text, is parsed into a ReplayInput and is fed to the engine as its frame
 * comes up, while a RoundProbe reads the round between frames. Start must succeed before aiming,
 * waiting or firing, because it makes that probe and gets past the start button. Aim points are
 * rounded to the thousandths the script can hold, so the shots tried and the shots stored have the
 * same numbers.
 */
#include "solver/ShotPlayer.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/app/ReplayInput.h"
#include "platform/app/ReplayScript.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace KX {
namespace {

constexpr double kStartTap = 0.3;                // seconds, as a player's first tap
constexpr double kLongestWait = 30;              // seconds without a decision before a shot counts as stuck
constexpr double kAimRadii[] = {2.0, 1.0, 0.5};  // world units from the muzzle, nearest the view's middle first

// Thousandths: what the input file holds, so that the solver plays the file's own numbers.
double Round3(double v) { return std::round(v * 1000) / 1000; }

// Half a frame before the frame ends, to the millisecond: the replay puts it in that frame.
double ActionTime(std::int64_t frame, double frameTime) {
  // Frame 100 at 0.02 seconds gives 99.5 * 0.02 = 1.99. Aiming at the middle of the frame keeps
  // the rounding from pushing the action into a neighbouring one.
  return Round3((static_cast<double>(frame) - 0.5) * frameTime);
}

// Cuts trailing zeros but keeps one decimal: 1.500 becomes 1.5 and 2.000 becomes 2.0. The loop
// stops at the point at the latest, and a tiny negative such as -0.0004 comes out as 0.0.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.push_back('0');
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string ShotAction(const Shot& shot, double frameTime) {
  // The shortest hold: the lift comes on the next frame.
  return "{\"at\": " + Number(ActionTime(shot.frame, frameTime)) + ", \"shoot\": {\"x\": " + Number(shot.target.x) +
         ", \"y\": " + Number(shot.target.y) + "}, \"hold\": 0.01}";
}

std::string TapAction() { return "{\"at\": " + Number(kStartTap) + ", \"tap\": \"Start Button\"}"; }

}  // namespace

ShotPlayer::ShotPlayer(bs::Engine& engine, double frameTime) : engine_(engine), frameTime_(frameTime) {}

ShotPlayer::~ShotPlayer() = default;

std::string ShotPlayer::ScriptText(const std::vector<Shot>& shots, double frameTime) {
  // As tools/format-json.py lays content out: on one line while it fits in
  // 120 columns, else an action a line.
  std::vector<std::string> actions = {TapAction()};
  for (const Shot& shot : shots) actions.push_back(ShotAction(shot, frameTime));
  std::string line;
  for (const std::string& a : actions) line += (line.empty() ? "" : ", ") + a;
  line = "{\"actions\": [" + line + "]}";
  if (line.size() <= 120) return line + "\n";
  std::string text = "{\n  \"actions\": [";
  for (std::size_t i = 0; i < actions.size(); ++i) text += (i ? ",\n    " : "\n    ") + actions[i];
  return text + "\n  ]\n}\n";
}

// Each call adds an input of its own, so a shot can be queued while an earlier one is still being
// fed. Times in the text count on the scale of `frame_`, not from the moment of the call.
void ShotPlayer::Queue(const std::string& actionsJson) {
  std::string error;
  auto script = bs::ReplayScript::Parse("{\"actions\": [" + actionsJson + "]}", "solver", error);
  // The texts are made here; a failure is a fault of this file.
  if (!script) std::abort();
  inputs_.push_back(std::make_unique<bs::ReplayInput>(*script, frameTime_));
}

// The count goes up first, so that `frame_` names the frame being run. Inputs are fed before the
// engine runs it, and those past their last frame are dropped only after that feed.
void ShotPlayer::Step() {
  ++frame_;
  for (auto& input : inputs_) input->Feed(frame_);
  std::erase_if(inputs_, [this](const auto& input) { return input->lastFrame() <= frame_; });
  engine_.RunFrame(static_cast<float>(frameTime_));
}

bool ShotPlayer::Start(std::string& error) {
  probe_ = std::make_unique<RoundProbe>();
  if (!probe_->ok()) {
    error = "the scene is no level: it lacks the round's managers, the player or the enemies";
    return false;
  }
  Queue(TapAction());
  // At 0.02 seconds a frame this is 1500 frames, the time of the start tap included.
  const auto limit = static_cast<std::int64_t>(kLongestWait / frameTime_);
  while (frame_ < limit) {
    Step();
    if (probe_->Read().mayShoot) return true;
  }
  error = "the level never lets the player shoot after its start button";
  return false;
}

// A direction is given up only when none of the three distances can be pressed; a nearer point on
// the same line may still be in view.
std::optional<bs::Vec2> ShotPlayer::AimPoint(double angle) const {
  for (double r : kAimRadii)
    if (auto p = AimPointAt(angle, r)) return p;
  return std::nullopt;
}

namespace {

bool Pressable(bs::Vec2 world) {
  const bs::Camera* camera = bs::Camera::main();
  if (!camera) return false;
  const bs::Vec2 screen = camera->WorldToScreenPoint({world.x, world.y, 0}).xy();
  // The far edges are exclusive: on a screen 540 wide, x = 540 is already outside.
  if (screen.x < 0 || screen.y < 0 || screen.x >= bs::Screen::width() || screen.y >= bs::Screen::height()) return false;
  return !bs::UISystem::IsPointerOverUI(screen);
}

}  // namespace

std::optional<bs::Vec2> ShotPlayer::AimPointAt(double angle, double radius) const {
  const auto muzzle = probe_->muzzle();
  if (!muzzle) return std::nullopt;
  // Rounded before the test, so that the very point that will be played is the one found
  // pressable.
  const bs::Vec2 p{static_cast<float>(Round3(muzzle->x + radius * std::cos(angle))),
                   static_cast<float>(Round3(muzzle->y + radius * std::sin(angle)))};
  if (!Pressable(p)) return std::nullopt;
  return p;
}

// The inverse of AimPointAt, up to its rounding: a target 3 right of and 4 above the muzzle gives
// about 0.927 radians and a distance of 5.
std::optional<std::pair<double, double>> ShotPlayer::Polar(bs::Vec2 target) const {
  const auto muzzle = probe_->muzzle();
  if (!muzzle) return std::nullopt;
  const double dx = target.x - muzzle->x, dy = target.y - muzzle->y;
  return std::pair{std::atan2(dy, dx), std::hypot(dx, dy)};
}

// Lists the pixels a finger may touch around `angle`, as world points. Here `radius` is in screen
// pixels, unlike in AimPointAt, and `halfWidth` is in radians.
std::vector<bs::Vec2> ShotPlayer::TouchPoints(double angle, double halfWidth, double radius) const {
  std::vector<bs::Vec2> points;
  const auto muzzle = probe_->muzzle();
  const bs::Camera* camera = bs::Camera::main();
  if (!muzzle || !camera) return points;
  const bs::Vec2 m = camera->WorldToScreenPoint({muzzle->x, muzzle->y, 0}).xy();
  // Screen points grow upward, as the world's do.
  const double cx = m.x + radius * std::cos(angle), cy = m.y + radius * std::sin(angle);
  // Half the arc's length, with 2 pixels to spare for truncation and the ring's thickness. A
  // radius of 100 and a half width of 0.05 give 7, a box of 15 by 15 pixels.
  const int reach = static_cast<int>(std::ceil(radius * halfWidth)) + 2;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const double px = x + 0.5 - m.x, py = y + 0.5 - m.y;
      // Keeps a ring one pixel thick, judged at pixel centres.
      if (std::fabs(std::hypot(px, py) - radius) > 0.5) continue;
      double off = std::atan2(py, px) - angle;
      // Wraps the difference into -pi to pi: directions of 3.1 and -3.1 differ by 6.2 as numbers
      // but lie only about 0.08 apart.
      off = std::remainder(off, 2 * std::numbers::pi);
      if (std::fabs(off) > halfWidth) continue;
      const bs::Vec3 w = camera->ScreenToWorldPoint({static_cast<float>(x + 0.5), static_cast<float>(y + 0.5), 0});
      const bs::Vec2 p{static_cast<float>(Round3(w.x)), static_cast<float>(Round3(w.y))};
      if (Pressable(p)) points.push_back(p);
    }
  return points;
}

// Waits at least `frames`, then on until a shot is allowed. The longest wait is added on top of
// `frames`, so a long wait asked for does not count as stuck. With 0 frames and a shot already
// allowed, nothing is stepped.
bool ShotPlayer::WaitToShoot(std::int64_t frames) {
  const auto limit = frame_ + frames + static_cast<std::int64_t>(kLongestWait / frameTime_);
  for (std::int64_t i = 0; i < frames || !probe_->Read().mayShoot; ++i) {
    const RoundState s = probe_->Read();
    if (s.won || s.lost || frame_ >= limit) return false;
    Step();
  }
  return true;
}

// Stricter than WaitToShoot: shooting must stay allowed after each frame, or the wait fails at
// once.
bool ShotPlayer::WaitFrames(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames; ++i) {
    Step();
    const RoundState s = probe_->Read();
    if (s.won || s.lost || !s.mayShoot) return false;
  }
  return true;
}

ShotOutcome ShotPlayer::Fire(bs::Vec2 target) {
  ShotOutcome out;
  // The next frame to run; Step raises `frame_` to it before feeding, so the press lands there.
  const std::int64_t press = frame_ + 1;
  const int bulletsBefore = probe_->Read().bulletsLeft;
  Queue(ShotAction({press, target}, frameTime_));
  const auto limit = press + static_cast<std::int64_t>(kLongestWait / frameTime_);
  while (frame_ < limit) {
    Step();
    ++out.frames;
    out.state = probe_->Read();
    if (out.state.won) {
      out.end = ShotEnd::Won;
      return out;
    }
    if (out.state.lost) {
      out.end = ShotEnd::Lost;
      return out;
    }
    // The lift fires in the frame after the press.
    if (frame_ == press) continue;
    // A lift that took no bullet means that the press never became a shot.
    if (frame_ == press + 1 && out.state.bulletsLeft == bulletsBefore) {
      out.end = ShotEnd::NotFired;
      return out;
    }
    // Trusted only from the lift on. In the press frame the bullet has not left yet, and shooting
    // may still be allowed from before, which would pass for a finished shot.
    if (out.state.mayShoot) {
      out.end = ShotEnd::Ready;
      return out;
    }
  }
  // The round neither ended nor allowed another shot within the longest wait; `state` holds the
  // last frame read.
  out.end = ShotEnd::Stuck;
  return out;
}

}  // namespace KX
