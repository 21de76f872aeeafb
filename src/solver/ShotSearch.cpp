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
// Positions, the most promising first, that also fire after waits.
constexpr std::size_t kMaxWaited = 12;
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

// In a child: one direction of the circle round the muzzle, fired `wait`
// frames after the player may shoot.
void TryDirection(ShotPlayer& player, int direction, int directions, std::int64_t wait, TryRecord& r) {
  if (wait > 0 && !player.WaitFrames(wait)) {
    r.end = static_cast<std::int32_t>(ShotEnd::NotFired);
    return;
  }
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

bool ThreeStarWin(const TryRecord& r) {
  return r.index >= 0 && !r.fault && static_cast<ShotEnd>(r.end) == ShotEnd::Won && r.stars == 3;
}

// Which waited shots from one position count as one: the same wait and the same kills.
std::uint64_t WaitedKey(int node, int row, std::uint64_t dead) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint64_t v : {static_cast<std::uint64_t>(node), static_cast<std::uint64_t>(row), dead})
    h = (h ^ v) * 1099511628211ull;
  return h;
}

void SetBit(std::vector<std::uint64_t>& bits, int i) {
  bits[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
}

}  // namespace

ShotSearch::ShotSearch(ShotPlayer& root, SearchSettings settings) : root_(root), settings_(settings) {}

SearchResult ShotSearch::Run() {
  const auto started = Clock::now();
  const auto deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings_.budgetSeconds));
  const int D = settings_.directions;
  const std::size_t words = (static_cast<std::size_t>(D) + 63) / 64;
  // A try's index is row * D + direction: row 0 fires at once, row i after waits[i - 1].
  const int rows = 1 + static_cast<int>(settings_.waits.size());
  const int step = std::max(1, settings_.waitedStep);
  const auto waitOf = [this, D](int index) -> std::int64_t {
    const int row = index / D;
    return row == 0 ? 0 : settings_.waits[static_cast<std::size_t>(row - 1)];
  };
  // b is the direction next to a's, from the same position after the same wait.
  const auto neighbours = [D](const TryRecord& a, const TryRecord& b) {
    return a.node == b.node && b.index == a.index + 1 && a.index / D == b.index / D;
  };
  SearchResult result;
  result.bulletBudget = root_.probe().bulletBudget();
  std::vector<std::uint64_t> proven(words, 0);
  std::vector<std::uint64_t> settled(words, 0);  // by wins that settle a position: see widthMatters
  std::vector<std::uint64_t> winsAtPar(words, 0);
  std::vector<std::uint64_t> killing(words, 0);
  bool timedOut = false;
  bool dropped = false;
  bool stopped = false;

  std::vector<Node> frontier(1);
  frontier[0].roots.assign(words, 0);
  const auto shotsOf = [&](const TryRecord& r) {
    std::vector<Shot> shots = frontier[static_cast<std::size_t>(r.node)].shots;
    shots.push_back({r.press, {r.x, r.y}, waitOf(r.index)});
    return shots;
  };
  // Neighbouring directions from one position that win alike are one line
  // a finger may follow: its middle stands for it. `wins` in the order of
  // positions and tries.
  const auto linesOf = [&](const std::vector<const TryRecord*>& wins) {
    std::vector<Candidate> lines;
    for (std::size_t a = 0; a < wins.size();) {
      std::size_t b = a + 1;
      while (b < wins.size() && neighbours(*wins[b - 1], *wins[b])) ++b;
      lines.push_back({shotsOf(*wins[(a + b - 1) / 2]), static_cast<int>(b - a)});
      a = b;
    }
    WidestFirst(lines);
    return lines;
  };
  const auto byTry = [](const TryRecord& a, const TryRecord& b) {
    return a.node != b.node ? a.node < b.node : a.index < b.index;
  };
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
    // Plays the tries listed for each position (indices as above), in jobs of `chunk`.
    const auto play = [&](const std::vector<std::vector<int>>& tries, int chunk, std::vector<TryRecord>& records) {
      std::vector<TryJob> jobs;
      for (std::size_t i = 0; i < tries.size(); ++i)
        for (int b = 0; b < static_cast<int>(tries[i].size()); b += chunk)
          jobs.push_back({static_cast<int>(i), b, std::min(static_cast<int>(tries[i].size()), b + chunk)});
      if (jobs.empty()) return true;
      return RunTries(
          root_, jobs,
          [&frontier](int node) -> const std::vector<Shot>& { return frontier[static_cast<std::size_t>(node)].shots; },
          [&](ShotPlayer& player, int node, int i, TryRecord& r) {
            r.index = tries[static_cast<std::size_t>(node)][static_cast<std::size_t>(i)];
            TryDirection(player, r.index % D, D, waitOf(r.index), r);
          },
          settings_.jobs, deadline, records, result.faults);
    };
    // Each position's directions come in waves of an eighth of the circle
    // (the first shot in one wave). A position whose first shots are all
    // proven (and, at the par, all known to win in par) skips its later
    // waves: what it could still find changes no share. Decided on whole
    // waves only, so the search is the same whatever order the processes
    // answer in. Waited tries come after every position has fired at once
    // (when the search stops at the first wins that will do, only if those
    // of firing at once will not).
    const int wave = depth == 1 ? D : std::max(4, D / 8);
    std::vector<TryRecord> records;
    bool judgedAtOnce = false, acceptedAtOnce = false;
    for (int row = 0; row < rows && !timedOut && !acceptedAtOnce; ++row) {
      const int perPosition = row == 0 ? D : (D + step - 1) / step;
      const int chunk = std::clamp(static_cast<int>(expandable * static_cast<std::size_t>(perPosition) /
                                                    (static_cast<std::size_t>(settings_.jobs) * 3)),
                                   4, wave);
      for (int from = 0; from < D && !timedOut; from += wave) {
        std::vector<std::vector<int>> tries(frontier.size());
        for (std::size_t i = 0; i < frontier.size(); ++i) {
          // The root stands for every first direction: nothing of it is settled yet.
          if (!expand[i] || (row > 0 && i >= kMaxWaited) ||
              (depth > 1 && (row > 0 || from > 0) &&
               Settled(frontier[i].roots, settled, winsAtPar, result.par == depth)))
            continue;
          for (int d = from; d < std::min(D, from + wave); ++d)
            if (row == 0 || d % step == 0) tries[i].push_back(row * D + d);
        }
        const std::size_t known = records.size();
        timedOut = !play(tries, chunk, records);
        // A waited win found between coarse directions is measured in every
        // direction round it, so its line has its true width.
        if (row > 0 && !timedOut) {
          std::vector<std::vector<int>> around(frontier.size());
          for (std::size_t k = known; k < records.size(); ++k) {
            const TryRecord& r = records[k];
            if (!ThreeStarWin(r)) continue;
            const int d = r.index % D;
            for (int e = std::max(0, d - step + 1); e < std::min(D, d + step); ++e)
              if (e % step != 0) around[static_cast<std::size_t>(r.node)].push_back(row * D + e);
          }
          int longest = 1;
          for (auto& list : around) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
            longest = std::max(longest, static_cast<int>(list.size()));
          }
          timedOut = !play(around, longest, records);
        }
        // A lone winning direction may be a knife-edge a finger cannot make:
        // where width matters only a win its neighbour shares settles a position.
        std::set<std::pair<int, int>> threeStarsHere;
        for (std::size_t k = known; k < records.size(); ++k)
          if (ThreeStarWin(records[k])) threeStarsHere.emplace(records[k].node, records[k].index);
        for (std::size_t k = known; k < records.size(); ++k) {
          const TryRecord& r = records[k];
          if (r.index < 0 || r.fault || static_cast<ShotEnd>(r.end) != ShotEnd::Won) continue;
          if (result.par == 0) result.par = depth;
          const Node& parent = frontier[static_cast<std::size_t>(r.node)];
          const int d = r.index % D;
          const bool settles =
              r.stars == 3 && (!settings_.widthMatters || (d > 0 && threeStarsHere.contains({r.node, r.index - 1})) ||
                               (d + 1 < D && threeStarsHere.contains({r.node, r.index + 1})));
          for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t roots = depth == 1 && w == static_cast<std::size_t>(d) / 64
                                            ? std::uint64_t{1} << (d % 64)
                                        : depth == 1 ? 0
                                                     : parent.roots[w];
            if (result.par == depth) winsAtPar[w] |= roots;
            if (settles) settled[w] |= roots;
          }
        }
      }
      // Where firing at once has found wins that will do, no wait is tried.
      if (row == 0 && rows > 1 && !timedOut && settings_.stopAtThreeStars && settings_.acceptThreeStars) {
        std::vector<TryRecord> sorted = records;
        std::sort(sorted.begin(), sorted.end(), byTry);
        std::vector<const TryRecord*> wins;
        for (const TryRecord& r : sorted)
          if (ThreeStarWin(r)) wins.push_back(&r);
        const std::vector<Candidate> lines = linesOf(wins);
        judgedAtOnce = true;
        acceptedAtOnce = !lines.empty() && settings_.acceptThreeStars(lines);
      }
    }

    // In the order of positions and directions, whatever order they came in:
    // the same search finds the same solution.
    std::sort(records.begin(), records.end(), byTry);
    std::vector<Node> nextFrontier;
    std::unordered_map<std::uint64_t, std::size_t> seen;
    std::vector<std::vector<const TryRecord*>> reachedBy;  // of each new position, the tries that lead there
    std::vector<const TryRecord*> threeStarWins, waitedThreeStarWins;
    std::unordered_map<std::uint64_t, std::size_t> seenWaited;
    std::set<std::uint64_t> deadAtOnce;  // of the position tried last, by its shots fired at once
    int deadAtOnceOf = -1;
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
        SetBit(roots, r.index % D);
        if (r.dead != 0) SetBit(killing, r.index % D);
      }
      const auto end = static_cast<ShotEnd>(r.end);
      if (end != ShotEnd::Won && end != ShotEnd::Ready) continue;
      const bool waited = r.index >= D;
      if (end == ShotEnd::Won) {
        if (result.par == 0) result.par = depth;
        // Every position is tried at the depth of the first win, so this is exact.
        if (result.par == depth)
          for (std::size_t k = 0; k < words; ++k) winsAtPar[k] |= roots[k];
        if (r.stars > result.bestStars) {
          result.bestStars = r.stars;
          result.best = shotsOf(r);
          result.bestEndFrame = r.decided;
        }
        if (r.stars == 3) {
          for (std::size_t k = 0; k < words; ++k) proven[k] |= roots[k];
          (waited ? waitedThreeStarWins : threeStarWins).push_back(&r);
        }
        continue;
      }
      if (r.node != deadAtOnceOf) deadAtOnce.clear(), deadAtOnceOf = r.node;
      if (!waited) deadAtOnce.insert(r.dead);
      // A wait is worth it only for kills that firing at once from here makes
      // in no direction; the shots that make them alike after one wait are
      // one position, whatever else they moved, reached from the middle of
      // their widest run.
      if (waited && ((r.dead & ~parent.dead) == 0 || deadAtOnce.contains(r.dead))) continue;
      const std::uint64_t key = waited ? WaitedKey(r.node, r.index / D, r.dead) : r.signature;
      auto [it, inserted] = (waited ? seenWaited : seen).try_emplace(key, nextFrontier.size());
      if (inserted) {
        nextFrontier.push_back({shotsOf(r), r.missed, r.dead, std::move(roots)});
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
          while (b < tries.size() && neighbours(*tries[b - 1], *tries[b])) ++b;
          if (b - a > bestLength) best = (a + b - 1) / 2, bestLength = b - a;
          a = b;
        }
        nextFrontier[n].shots = shotsOf(*tries[best]);
      }
    const std::vector<Candidate> lines = linesOf(threeStarWins);
    const std::vector<Candidate> waitedLines = linesOf(waitedThreeStarWins);
    result.candidates.insert(result.candidates.end(), lines.begin(), lines.end());
    result.candidates.insert(result.candidates.end(), waitedLines.begin(), waitedLines.end());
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
    // The lines of firing at once were judged before any wait was tried.
    const auto accepted = [&] {
      if (!settings_.acceptThreeStars || acceptedAtOnce) return true;
      if (judgedAtOnce) return !waitedLines.empty() && settings_.acceptThreeStars(waitedLines);
      std::vector<Candidate> all = lines;
      all.insert(all.end(), waitedLines.begin(), waitedLines.end());
      WidestFirst(all);
      return !all.empty() && settings_.acceptThreeStars(all);
    };
    if (settings_.stopAtThreeStars && result.bestStars == 3 && accepted()) {
      stopped = !frontier.empty();
      break;
    }
  }

  WidestFirst(result.candidates);

  int provenCount = 0, atPar = 0, killingCount = 0;
  for (std::uint64_t w : proven) provenCount += std::popcount(w);
  for (std::uint64_t w : winsAtPar) atPar += std::popcount(w);
  for (std::uint64_t w : killing) killingCount += std::popcount(w);
  result.parShare = static_cast<double>(atPar) / D;
  result.killShare = static_cast<double>(killingCount) / D;
  result.threeStarShare = static_cast<double>(provenCount) / D;
  result.complete = !timedOut && !dropped && !stopped && result.faults == 0;
  return result;
}

}  // namespace KX
