#include "solver/ShotSearch.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>

#include "round/StarManager.h"
#include "solver/ForkPool.h"

namespace KX {
namespace {

using Clock = std::chrono::steady_clock;

// Positions kept for the next shot; the most promising first.
constexpr std::size_t kMaxFrontier = 4000;
// Three-star wins handed on to be measured against a finger.
constexpr std::size_t kMaxCandidates = 12;

struct Node {
  std::vector<Shot> shots;
  int missed = 0;
  std::uint64_t dead = 0;
  std::vector<std::uint64_t> roots;  // the first-shot directions that lead here, a bit each
};

bool ThreeStarsPossible(int budget, int missed) {
  return StarManager::StarsFor(StarManager::Accuracy(budget, static_cast<float>(missed))) == 3;
}

bool AnyUnproven(const std::vector<std::uint64_t>& roots, const std::vector<std::uint64_t>& proven) {
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i] & ~proven[i]) return true;
  return false;
}

// Whether nothing a position could still find would change a share: all its
// first shots are proven, and at the par all of them win in par.
bool Settled(const std::vector<std::uint64_t>& roots, const std::vector<std::uint64_t>& proven,
             const std::vector<std::uint64_t>& winsAtPar, bool atPar) {
  return !AnyUnproven(roots, proven) && !(atPar && AnyUnproven(roots, winsAtPar));
}

// The widest lines first, then the fewest shots; no more than are worth measuring.
void WidestFirst(std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.lines != b.lines ? a.lines > b.lines : a.shots.size() < b.shots.size();
  });
  if (candidates.size() > kMaxCandidates) candidates.resize(kMaxCandidates);
}

// In a child: one direction of the circle round the muzzle.
void TryDirection(ShotPlayer& player, int direction, int directions, TryRecord& r) {
  r.press = player.frame() + 1;
  const double angle = 2 * std::numbers::pi * direction / directions;
  auto target = player.AimPoint(angle);
  if (!target) {
    r.end = static_cast<std::int32_t>(ShotEnd::NotFired);
    return;
  }
  r.x = target->x;
  r.y = target->y;
  const ShotOutcome o = player.Fire(*target);
  r.end = static_cast<std::int32_t>(o.end);
  r.stars = o.state.stars;
  r.missed = o.state.missed;
  r.dead = o.state.dead;
  r.frames = o.frames;
  r.decided = player.frame();
  if (o.end == ShotEnd::Ready) r.signature = player.probe().Signature();
}

}  // namespace

ShotSearch::ShotSearch(ShotPlayer& root, SearchSettings settings) : root_(root), settings_(settings) {}

SearchResult ShotSearch::Run() {
  const auto started = Clock::now();
  const auto deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings_.budgetSeconds));
  const int D = settings_.directions;
  const std::size_t words = (static_cast<std::size_t>(D) + 63) / 64;
  SearchResult result;
  result.bulletBudget = root_.probe().bulletBudget();
  std::vector<std::uint64_t> proven(words, 0);
  std::vector<std::uint64_t> settled(words, 0);  // by wins that settle a position: see widthMatters
  std::vector<std::uint64_t> winsAtPar(words, 0);
  int killing = 0;
  bool timedOut = false;
  bool dropped = false;
  bool stopped = false;

  std::vector<Node> frontier(1);
  frontier[0].roots.assign(words, 0);
  for (int depth = 1; !frontier.empty() && !timedOut; ++depth) {
    // Which positions are worth a shot, decided on what earlier depths found.
    std::size_t expandable = 0;
    std::vector<bool> expand(frontier.size());
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const Node& n = frontier[i];
      const bool forPar = result.par == 0;
      const bool forStars = ThreeStarsPossible(result.bulletBudget, n.missed) &&
                            (result.bestStars < 3 || depth == 1 || AnyUnproven(n.roots, proven));
      expand[i] = forPar || forStars;
      expandable += expand[i];
    }
    if (expandable == 0) break;
    // Each position's directions come in waves of an eighth of the circle
    // (the first shot in one wave). A position whose first shots are all
    // proven (and, at the par, all known to win in par) skips its later
    // waves: what it could still find changes no share. Decided on whole
    // waves only, so the search is the same whatever order the processes
    // answer in.
    const int wave = depth == 1 ? D : std::max(4, D / 8);
    const int chunk =
        std::clamp(static_cast<int>(expandable * D / (static_cast<std::size_t>(settings_.jobs) * 3)), 4, wave);
    std::vector<TryRecord> records;
    for (int from = 0; from < D && !timedOut; from += wave) {
      std::vector<TryJob> jobs;
      for (std::size_t i = 0; i < frontier.size(); ++i) {
        if (!expand[i] || (from > 0 && Settled(frontier[i].roots, settled, winsAtPar, result.par == depth))) continue;
        for (int b = from; b < std::min(D, from + wave); b += chunk)
          jobs.push_back({static_cast<int>(i), b, std::min({D, from + wave, b + chunk})});
      }
      const std::size_t known = records.size();
      timedOut = !RunTries(
          root_, jobs,
          [&frontier](int node) -> const std::vector<Shot>& { return frontier[static_cast<std::size_t>(node)].shots; },
          [D](ShotPlayer& player, int, int direction, TryRecord& r) { TryDirection(player, direction, D, r); },
          settings_.jobs, deadline, records, result.faults);
      // A lone winning direction may be a knife-edge a finger cannot make:
      // where width matters only a win its neighbour shares settles a position.
      std::set<std::pair<int, int>> threeStarsHere;
      for (std::size_t k = known; k < records.size(); ++k) {
        const TryRecord& r = records[k];
        if (r.index >= 0 && !r.fault && static_cast<ShotEnd>(r.end) == ShotEnd::Won && r.stars == 3)
          threeStarsHere.emplace(r.node, r.index);
      }
      for (std::size_t k = known; k < records.size(); ++k) {
        const TryRecord& r = records[k];
        if (r.index < 0 || r.fault || static_cast<ShotEnd>(r.end) != ShotEnd::Won) continue;
        if (result.par == 0) result.par = depth;
        const Node& parent = frontier[static_cast<std::size_t>(r.node)];
        const bool settles =
            r.stars == 3 && (!settings_.widthMatters || threeStarsHere.contains({r.node, r.index - 1}) ||
                             threeStarsHere.contains({r.node, r.index + 1}));
        for (std::size_t w = 0; w < words; ++w) {
          const std::uint64_t roots = depth == 1 && w == static_cast<std::size_t>(r.index) / 64
                                          ? std::uint64_t{1} << (r.index % 64)
                                      : depth == 1 ? 0
                                                   : parent.roots[w];
          if (result.par == depth) winsAtPar[w] |= roots;
          if (settles) settled[w] |= roots;
        }
      }
    }

    // In the order of positions and directions, whatever order they came in:
    // the same search finds the same solution.
    std::sort(records.begin(), records.end(), [](const TryRecord& a, const TryRecord& b) {
      return a.node != b.node ? a.node < b.node : a.index < b.index;
    });
    std::vector<Node> nextFrontier;
    std::unordered_map<std::uint64_t, std::size_t> seen;
    std::vector<std::vector<const TryRecord*>> reachedBy;  // of each new position, the tries that lead there
    std::vector<std::pair<const TryRecord*, std::vector<Shot>>> threeStarWins;
    for (const TryRecord& r : records) {
      result.framesSimulated += r.frames;
      result.shotCpuSeconds += static_cast<double>(r.cpuNanoseconds) * 1e-9;
      result.shotFrames += r.index >= 0 ? r.frames : 0;
      if (r.fault) ++result.faults;
      if (r.index < 0 || r.fault) continue;
      ++result.shotsTried;
      const Node& parent = frontier[static_cast<std::size_t>(r.node)];
      std::vector<std::uint64_t> roots = parent.roots;
      if (depth == 1) {
        roots[static_cast<std::size_t>(r.index) / 64] |= std::uint64_t{1} << (r.index % 64);
        if (r.dead != 0) ++killing;
      }
      const auto end = static_cast<ShotEnd>(r.end);
      if (end != ShotEnd::Won && end != ShotEnd::Ready) continue;
      std::vector<Shot> shots = parent.shots;
      shots.push_back({r.press, {r.x, r.y}});
      if (end == ShotEnd::Won) {
        if (result.par == 0) result.par = depth;
        // Every position is tried at the depth of the first win, so this is exact.
        if (result.par == depth)
          for (std::size_t k = 0; k < words; ++k) winsAtPar[k] |= roots[k];
        if (r.stars > result.bestStars) {
          result.bestStars = r.stars;
          result.best = shots;
          result.bestEndFrame = r.decided;
        }
        if (r.stars == 3) {
          for (std::size_t k = 0; k < words; ++k) proven[k] |= roots[k];
          threeStarWins.emplace_back(&r, std::move(shots));
        }
        continue;
      }
      auto [it, inserted] = seen.try_emplace(r.signature, nextFrontier.size());
      if (inserted) {
        nextFrontier.push_back({std::move(shots), r.missed, r.dead, std::move(roots)});
        reachedBy.push_back({&r});
      } else {
        Node& merged = nextFrontier[it->second];
        for (std::size_t k = 0; k < words; ++k) merged.roots[k] |= roots[k];
        reachedBy[it->second].push_back(&r);
      }
    }
    // Where width matters, a position is reached by the middle of the widest
    // run of neighbouring directions that lead there, not by the first: the
    // shots that follow are measured from it, and a finger makes that one.
    if (settings_.widthMatters)
      for (std::size_t n = 0; n < nextFrontier.size(); ++n) {
        const auto& tries = reachedBy[n];  // in the order of positions and directions
        std::size_t best = 0, bestLength = 0;
        for (std::size_t a = 0; a < tries.size();) {
          std::size_t b = a + 1;
          while (b < tries.size() && tries[b]->node == tries[a]->node && tries[b]->index == tries[b - 1]->index + 1)
            ++b;
          if (b - a > bestLength) best = (a + b - 1) / 2, bestLength = b - a;
          a = b;
        }
        const TryRecord& middle = *tries[best];
        std::vector<Shot> shots = frontier[static_cast<std::size_t>(middle.node)].shots;
        shots.push_back({middle.press, {middle.x, middle.y}});
        nextFrontier[n].shots = std::move(shots);
      }
    // Neighbouring directions from one position that win alike are one line
    // a finger may follow: its middle stands for it.
    std::vector<Candidate> lines;
    for (std::size_t a = 0; a < threeStarWins.size();) {
      std::size_t b = a + 1;
      while (b < threeStarWins.size() && threeStarWins[b].first->node == threeStarWins[a].first->node &&
             threeStarWins[b].first->index == threeStarWins[b - 1].first->index + 1)
        ++b;
      lines.push_back({threeStarWins[(a + b - 1) / 2].second, static_cast<int>(b - a)});
      a = b;
    }
    WidestFirst(lines);
    result.candidates.insert(result.candidates.end(), lines.begin(), lines.end());
    // More kills and fewer misses first; the rest waits for a larger budget.
    std::stable_sort(nextFrontier.begin(), nextFrontier.end(), [](const Node& a, const Node& b) {
      const int ka = std::popcount(a.dead), kb = std::popcount(b.dead);
      return ka != kb ? ka > kb : a.missed < b.missed;
    });
    if (nextFrontier.size() > kMaxFrontier) {
      nextFrontier.resize(kMaxFrontier);
      dropped = true;
    }
    frontier = std::move(nextFrontier);
    if (result.bestStars == 3 && result.threeStarsAfter == 0)
      result.threeStarsAfter = std::chrono::duration<double>(Clock::now() - started).count();
    if (settings_.stopAtThreeStars && result.bestStars == 3 &&
        (!settings_.acceptThreeStars || (!lines.empty() && settings_.acceptThreeStars(lines)))) {
      stopped = !frontier.empty();
      break;
    }
  }

  WidestFirst(result.candidates);

  int provenCount = 0, atPar = 0;
  for (std::uint64_t w : proven) provenCount += std::popcount(w);
  for (std::uint64_t w : winsAtPar) atPar += std::popcount(w);
  result.parShare = static_cast<double>(atPar) / D;
  result.killShare = static_cast<double>(killing) / D;
  result.threeStarShare = static_cast<double>(provenCount) / D;
  result.complete = !timedOut && !dropped && !stopped && result.faults == 0;
  return result;
}

}  // namespace KX
