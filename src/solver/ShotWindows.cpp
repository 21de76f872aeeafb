#include "solver/ShotWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/render/Screen.h"
#include "solver/ForkPool.h"

namespace KX {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr int kPixelSlots = 8;             // touch pixels tried in a cone; a few fall in one
constexpr std::int64_t kTimingStep = 3;    // frames between the waits looked at on a timing level
constexpr std::int64_t kTimingReach = 60;  // frames each way

// One way of playing shot k: turned, pressed at a touch pixel instead, or later.
struct Variant {
  double offsetDegrees = 0;
  int pixel = -1;  // which touch pixel of the cone; -1: the direction turned by the offset
  std::int64_t delay = 0;
};

bool Won(const TryRecord& r) { return !r.fault && r.stars == 3 && static_cast<ShotEnd>(r.end) == ShotEnd::Won; }

// A variant that has nothing to press: a cone with fewer touch pixels than slots.
constexpr std::int32_t kUnused = -1;

// In a child standing where shot k may be fired: plays shot k as the variant
// says, then the later shots as they are, each its wait after the player may shoot.
void PlayVariant(ShotPlayer& player, const std::vector<Shot>& shots, std::size_t k, const Variant& v,
                 const FingerModel& model, TryRecord& r) {
  r.shots = static_cast<std::int32_t>(std::min<std::size_t>(shots.size(), TryRecord::kMaxShots));
  for (std::size_t j = 0; j < k && j < TryRecord::kMaxShots; ++j) {
    r.presses[j] = shots[j].frame;
    r.targets[j][0] = shots[j].target.x;
    r.targets[j][1] = shots[j].target.y;
  }
  const auto polar = player.Polar(shots[k].target);
  if (!polar) return;
  std::optional<bs::Vec2> target;
  if (v.pixel >= 0) {
    const double radius = model.dragPixels * bs::Screen::height() / 960;
    const auto points = player.TouchPoints(polar->first, model.halfWidthDegrees * kDegree, radius);
    if (static_cast<std::size_t>(v.pixel) >= points.size()) {
      r.stars = kUnused;
      return;
    }
    target = points[static_cast<std::size_t>(v.pixel)];
  } else {
    target = player.AimPointAt(polar->first + v.offsetDegrees * kDegree, polar->second);
  }
  if (!target) {
    r.end = static_cast<std::int32_t>(ShotEnd::NotFired);
    return;
  }
  r.x = target->x;
  r.y = target->y;
  for (std::size_t j = k; j < shots.size(); ++j) {
    const std::int64_t wait = j == k ? shots[j].wait + v.delay : shots[j].wait;
    if (wait < 0) {
      r.stars = kUnused;
      return;
    }
    if (!player.WaitToShoot(wait)) {
      // Decided while waiting: a prop's late kill may have won it.
      const RoundState state = player.probe().Read();
      r.end = static_cast<std::int32_t>(state.won ? ShotEnd::Won : ShotEnd::Lost);
      r.stars = state.stars;
      break;
    }
    const bs::Vec2 aim = j == k ? *target : shots[j].target;
    if (j < TryRecord::kMaxShots) {
      r.presses[j] = player.frame() + 1;
      r.targets[j][0] = aim.x;
      r.targets[j][1] = aim.y;
    }
    if (j == k) r.press = player.frame() + 1;
    const ShotOutcome o = player.Fire(aim);
    r.frames += o.frames;
    r.end = static_cast<std::int32_t>(o.end);
    r.stars = o.state.stars;
    r.missed = o.state.missed;
    r.dead = o.state.dead;
    if (o.end != ShotEnd::Ready) break;
  }
  r.decided = player.frame();
}

class Measure {
 public:
  Measure(ShotPlayer& root, std::vector<Shot> shots, const FingerModel& model, int jobs,
          std::chrono::steady_clock::time_point deadline, int& faults)
      : root_(root), shots_(std::move(shots)), model_(model), jobs_(jobs), deadline_(deadline), faults_(faults) {}

  WindowReport Run() {
    WindowReport report;
    if (shots_.empty() || shots_.size() > TryRecord::kMaxShots) {
      report.failure = "no shots to measure";
      return report;
    }
    for (std::size_t k = 0; k < shots_.size(); ++k) {
      const double width = Centre(k);
      if (width < 0) {
        report.failure = timedOut_ ? "out of time" : "shot " + std::to_string(k + 1) + " wins in no direction near it";
        report.tries = tries_;
        report.frames = frames_;
        return report;
      }
      double measured = width;
      // Moved in time, the shot's window of directions may lie elsewhere.
      if (model_.timing && CentreInTime(k)) measured = Centre(k);
      if (measured < 0) measured = width;
      report.widths.push_back(measured);
    }
    for (std::size_t k = 0; k < report.widths.size(); ++k)
      if (report.narrowestShot == 0 || report.widths[k] < report.narrowest) {
        report.narrowest = report.widths[k];
        report.narrowestShot = static_cast<int>(k) + 1;
      }
    report.holds = true;
    for (std::size_t k = 0; k < shots_.size() && report.holds; ++k) report.holds = Prove(k, report);
    report.solution = shots_;
    report.endFrame = endFrame_;
    report.tries = tries_;
    report.frames = frames_;
    if (timedOut_) {
      report.holds = false;
      report.failure = "out of time";
    }
    return report;
  }

 private:
  // Plays the variants of shot k, the earlier shots as they are; a record each, by index.
  std::vector<TryRecord> Play(std::size_t k, const std::vector<Variant>& variants) {
    const std::vector<Shot> prefix(shots_.begin(), shots_.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<TryJob> jobs;
    const int n = static_cast<int>(variants.size());
    const int chunk = std::max(1, (n + jobs_ - 1) / jobs_);
    for (int b = 0; b < n; b += chunk) jobs.push_back({0, b, std::min(n, b + chunk)});
    std::vector<TryRecord> records;
    const std::vector<Shot>& shots = shots_;
    const FingerModel& model = model_;
    if (!RunTries(
            root_, jobs, [&prefix](int) -> const std::vector<Shot>& { return prefix; },
            [&](ShotPlayer& player, int, int i, TryRecord& r) {
              PlayVariant(player, shots, k, variants[static_cast<std::size_t>(i)], model, r);
            },
            jobs_, deadline_, records, faults_))
      timedOut_ = true;
    std::vector<TryRecord> byIndex(variants.size());
    for (TryRecord& r : byIndex) r.fault = 1;
    for (const TryRecord& r : records) {
      frames_ += r.frames;
      if (r.index < 0) continue;
      ++tries_;
      byIndex[static_cast<std::size_t>(r.index)] = r;
    }
    return byIndex;
  }

  // Takes the round as the record of a winning variant of shot k played it.
  void Adopt(std::size_t k, const TryRecord& r, std::int64_t wait) {
    shots_[k].wait = wait;
    for (std::size_t j = k; j < shots_.size(); ++j) {
      shots_[j].frame = r.presses[j];
      shots_[j].target = {r.targets[j][0], r.targets[j][1]};
    }
    endFrame_ = r.decided;
  }

  // The widest run of winning samples: the one holding `preferred` if it wins,
  // else the longest, nearest `preferred` on ties. nullopt when none wins.
  static std::optional<std::pair<int, int>> WidestRun(const std::vector<bool>& wins, int preferred) {
    std::optional<std::pair<int, int>> best;
    const int n = static_cast<int>(wins.size());
    for (int a = 0; a < n;) {
      if (!wins[static_cast<std::size_t>(a)]) {
        ++a;
        continue;
      }
      int b = a;
      while (b + 1 < n && wins[static_cast<std::size_t>(b + 1)]) ++b;
      const bool holds = a <= preferred && preferred <= b;
      const auto distance = [preferred](std::pair<int, int> run) {
        return run.first > preferred ? run.first - preferred : preferred - run.second;
      };
      if (holds) return std::pair{a, b};
      if (!best || b - a > best->second - best->first ||
          (b - a == best->second - best->first && distance({a, b}) < distance(*best)))
        best = std::pair{a, b};
      a = b + 1;
    }
    return best;
  }

  // Moves shot k to the middle of its window of directions; its width in
  // degrees, or -1 when no direction near it wins.
  double Centre(std::size_t k) {
    const int reach = static_cast<int>(std::lround(model_.sweepDegrees / model_.sweepStepDegrees));
    std::vector<Variant> variants;
    for (int i = -reach; i <= reach; ++i) variants.push_back({i * model_.sweepStepDegrees, -1, 0});
    const auto records = Play(k, variants);
    std::vector<bool> wins;
    for (const TryRecord& r : records) wins.push_back(Won(r));
    const auto run = WidestRun(wins, reach);
    if (!run) return -1;
    Adopt(k, records[static_cast<std::size_t>((run->first + run->second) / 2)], shots_[k].wait);
    return (run->second - run->first) * model_.sweepStepDegrees;
  }

  // On a timing level: moves shot k to the middle of its window of waits;
  // whether it moved.
  bool CentreInTime(std::size_t k) {
    std::vector<Variant> variants;
    int preferred = 0;
    for (std::int64_t d = -kTimingReach; d <= kTimingReach; d += kTimingStep) {
      if (shots_[k].wait + d < 0) continue;
      if (d == 0) preferred = static_cast<int>(variants.size());
      variants.push_back({0, -1, d});
    }
    const auto records = Play(k, variants);
    std::vector<bool> wins;
    for (const TryRecord& r : records) wins.push_back(Won(r));
    const auto run = WidestRun(wins, preferred);
    if (!run) return false;
    const auto middle = static_cast<std::size_t>((run->first + run->second) / 2);
    Adopt(k, records[middle], shots_[k].wait + variants[middle].delay);
    return variants[middle].delay != 0;
  }

  // Every direction and touch pixel of the cone round shot k, at every firing
  // time of the model, the other shots as they are.
  bool Prove(std::size_t k, WindowReport& report) {
    std::vector<std::int64_t> delays;
    const double frameTime = 1.0 / 60;
    if (model_.timing) {
      const auto reach = static_cast<std::int64_t>(std::lround(model_.timingSeconds / frameTime));
      for (std::int64_t d = -reach; d <= reach; d += std::max<std::int64_t>(1, reach / 2)) delays.push_back(d);
    } else {
      const auto late = static_cast<std::int64_t>(std::lround(model_.lateSeconds / frameTime));
      for (std::int64_t d = 0; d <= late; d += std::max<std::int64_t>(1, late / 3)) delays.push_back(d);
    }
    const int reach = static_cast<int>(std::lround(model_.halfWidthDegrees / model_.checkStepDegrees));
    std::vector<Variant> variants;
    for (const std::int64_t d : delays) {
      for (int i = -reach; i <= reach; ++i) variants.push_back({i * model_.checkStepDegrees, -1, d});
      for (int p = 0; p < kPixelSlots; ++p) variants.push_back({0, p, d});
    }
    const auto records = Play(k, variants);
    // Of the misses, the one nearest the line says most.
    std::optional<std::size_t> nearest;
    double nearestOff = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].stars == kUnused || Won(records[i])) continue;
      const Variant& v = variants[i];
      const double off = v.pixel >= 0 ? std::fabs(PixelOffset(records[i], k)) / model_.dragPixels / kDegree
                                      : std::fabs(v.offsetDegrees);
      if (!nearest || off < nearestOff) nearest = i, nearestOff = off;
    }
    if (!nearest) return true;
    const Variant& v = variants[*nearest];
    char text[160];
    if (v.pixel >= 0)
      std::snprintf(text, sizeof text, "shot %zu misses from a touch pixel %.1f px from its line", k + 1,
                    std::fabs(PixelOffset(records[*nearest], k)));
    else
      std::snprintf(text, sizeof text, "shot %zu misses %+.2f degrees off its line", k + 1, v.offsetDegrees);
    report.failure = text;
    if (v.delay != 0)
      report.failure += " " + std::to_string(std::abs(v.delay) * 1000 / 60) + " ms " + (v.delay > 0 ? "late" : "early");
    report.failure += " (its window is " + Format(report.widths[k]) + " degrees wide)";
    return false;
  }

  // How far (touch pixels at the drag length) a touch pixel's line is from the shot's.
  double PixelOffset(const TryRecord& r, std::size_t k) const {
    const double a =
        std::atan2(shots_[k].target.y - root_.probe().muzzle()->y, shots_[k].target.x - root_.probe().muzzle()->x);
    const double b = std::atan2(r.y - root_.probe().muzzle()->y, r.x - root_.probe().muzzle()->x);
    return std::remainder(b - a, 2 * std::numbers::pi) * model_.dragPixels;
  }

  static std::string Format(double degrees) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", degrees);
    return text;
  }

  ShotPlayer& root_;
  std::vector<Shot> shots_;
  const FingerModel& model_;
  int jobs_;
  std::chrono::steady_clock::time_point deadline_;
  int& faults_;
  bool timedOut_ = false;
  std::int64_t tries_ = 0, frames_ = 0, endFrame_ = 0;
};

}  // namespace

WindowReport MeasureWindows(ShotPlayer& root, const std::vector<Shot>& shots, const FingerModel& model, int jobs,
                            std::chrono::steady_clock::time_point deadline, int& faults) {
  return Measure(root, shots, model, std::max(1, jobs), deadline, faults).Run();
}

}  // namespace KX
