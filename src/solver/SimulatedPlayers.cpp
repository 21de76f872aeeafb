/*
 * Plays many rounds of three kinds of aiming and turns the wins into shares. One index runs over
 * the rounds of all three players: divided by the round count it picks the player, and together
 * with the seed it picks the random stream, so the draws do not depend on how the work is shared
 * out. SimulatePlayers hands index ranges to RunTries, PlayRound fires in a child until the round
 * ends or no target is left, and the outcome comes back in a TryRecord to be counted.
 */
#include "solver/SimulatedPlayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"
#include "solver/ForkPool.h"

namespace KX {
namespace {

// The order is part of the contract: SimulatePlayers casts index / rounds to this type and reads
// won[0] to won[2] in the same order.
enum class Kind { Spray, Straight, Steady };

constexpr int kAimTries = 16;  // random directions drawn before a sprayer gives up on a shot

double Gaussian(bs::RandomStream& random) {
  // Box and Muller: two uniform numbers make one normal one.
  const double u = std::max(1e-9, static_cast<double>(random.Value()));
  const double v = random.Value();
  // The floor on u keeps the logarithm finite; at 1e-9 the root is about 6.4, the largest
  // deviation that can come out.
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
}

// The next living enemy in turn, straight from the muzzle; nullopt when none can be pressed.
std::optional<bs::Vec2> AtAnEnemy(ShotPlayer& player, int shot) {
  const auto enemies = player.probe().livingEnemies();
  const auto muzzle = player.probe().muzzle();
  if (enemies.empty() || !muzzle) return std::nullopt;
  // With three enemies alive, shot 4 takes entry 1. The list is read afresh for each shot, so the
  // dead drop out of the turn.
  const bs::Vec2 e = enemies[static_cast<std::size_t>(shot) % enemies.size()];
  return player.AimPoint(std::atan2(e.y - muzzle->y, e.x - muzzle->x));
}

// In a child: one round of one player; won or not in `r.end`.
void PlayRound(ShotPlayer& player, Kind kind, const std::vector<Shot>& solution, double errorDegrees,
               bs::RandomStream& random, TryRecord& r) {
  ShotOutcome o;
  for (int shot = 0;; ++shot) {
    std::optional<bs::Vec2> target;
    if (kind == Kind::Steady && static_cast<std::size_t>(shot) < solution.size()) {
      // For a shot at frame 50 the wait stops once frame() reaches 49, or earlier when WaitFrames
      // refuses.
      const Shot& s = solution[static_cast<std::size_t>(shot)];
      // As the solution waits, if the round lets it.
      while (player.frame() + 1 < s.frame && player.WaitFrames(1)) {
      }
      // Only the angle is disturbed; the distance goes through unchanged. An error of 0.3 degrees
      // and a draw of 2 turn the shot by 0.6 degrees.
      if (const auto polar = player.Polar(s.target))
        target =
            player.AimPointAt(polar->first + errorDegrees * std::numbers::pi / 180 * Gaussian(random), polar->second);
    } else if (kind == Kind::Spray) {
      for (int i = 0; i < kAimTries && !target; ++i) target = player.AimPoint(std::numbers::pi * random.Value());
    } else {
      target = AtAnEnemy(player, shot);
    }
    if (!target) break;
    o = player.Fire(*target);
    r.frames += o.frames;
    if (o.end != ShotEnd::Ready) break;
  }
  r.end = static_cast<std::int32_t>(o.end);
  r.stars = o.state.stars;
}

}  // namespace

PlayerRates SimulatePlayers(ShotPlayer& root, const std::vector<Shot>& solution, int rounds, double errorDegrees,
                            std::uint64_t seed, int jobs, std::chrono::steady_clock::time_point deadline, int& faults) {
  PlayerRates rates;
  rates.rounds = rounds;
  const int total = 3 * rounds;
  std::vector<TryJob> work;
  // The share per job is rounded up and capped at 32: 300 tries on 8 jobs would be 38 each and
  // become 32, while 40 tries on 8 jobs give 5.
  const int chunk = std::max(1, std::min(32, (total + jobs - 1) / std::max(1, jobs)));
  for (int b = 0; b < total; b += chunk) work.push_back({0, b, std::min(total, b + chunk)});
  const std::vector<Shot> none;
  std::vector<TryRecord> records;
  rates.complete = RunTries(
      root, work, [&none](int) -> const std::vector<Shot>& { return none; },
      [&](ShotPlayer& player, int, int i, TryRecord& r) {
        bs::RandomStream random(seed * 1000003 + static_cast<std::uint64_t>(i));
        PlayRound(player, static_cast<Kind>(i / rounds), solution, errorDegrees, random, r);
      },
      std::max(1, jobs), deadline, records, faults);
  int won[3] = {};
  int played = 0;
  for (const TryRecord& r : records) {
    // Only rounds that really ran count as played, so a single fault makes the rates incomplete.
    if (r.index < 0 || r.fault) continue;
    ++played;
    if (static_cast<ShotEnd>(r.end) == ShotEnd::Won) ++won[r.index / rounds];
  }
  rates.complete = rates.complete && played == total;
  // The divisor is the rounds asked for, not those played: 30 wins in 60 played of 100 give 0.3.
  if (rounds > 0) {
    rates.spray = static_cast<double>(won[0]) / rounds;
    rates.straight = static_cast<double>(won[1]) / rounds;
    rates.steady = static_cast<double>(won[2]) / rounds;
  }
  return rates;
}

}  // namespace KX
