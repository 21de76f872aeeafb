#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solver/ShotPlayer.h"

namespace KX {

// A three-star win and how many neighbouring directions of its last shot
// (the whole circle split in `directions`) win as well.
struct Candidate {
  std::vector<Shot> shots;
  int lines = 1;
};

struct SearchSettings {
  int directions = 360;  // tried from every position, evenly round the muzzle
  int jobs = 1;          // worker processes at once
  double budgetSeconds = 120;
  bool stopAtThreeStars = false;  // after the depth that found the first three-star win
  // With stopAtThreeStars: whether the three-star wins of a depth will do;
  // the search goes on to the next depth while they will not.
  std::function<bool(const std::vector<Candidate>&)> acceptThreeStars;
  // A position's later directions are skipped once its first shots are
  // proven; with widthMatters only by wins a neighbouring direction shares,
  // so a knife-edge win does not hide a wider line.
  bool widthMatters = false;
  // Besides firing at once, from every position also fire after each of
  // these waits (frames, ascending; empty on a level without movers), in
  // every `waitedStep`-th direction and then in every direction around the
  // three-star wins found so. A waited shot leads on only when it kills or
  // wins: one that does neither does what firing at once already tried.
  std::vector<std::int64_t> waits;
  int waitedStep = 2;
};

struct SearchResult {
  std::vector<Shot> best;  // the best win found: most stars, then fewest shots; empty when none
  int bestStars = 0;
  std::vector<Candidate> candidates;  // three-star wins, widest lines and fewest shots first
  std::int64_t bestEndFrame = 0;      // the frame its round was rated in
  int par = 0;                        // fewest shots of any win found; 0 when none
  int bulletBudget = 0;
  double killShare = 0;       // of the first-shot directions, those that kill at least one enemy
  double threeStarShare = 0;  // those from which a three-star win was found
  double parShare = 0;        // those that begin a win in par shots
  std::int64_t shotsTried = 0;
  std::int64_t framesSimulated = 0;  // by every process, replays of earlier shots included
  // The game alone, without making processes: frames of the shots tried and
  // the processor time they took.
  std::int64_t shotFrames = 0;
  double shotCpuSeconds = 0;
  double threeStarsAfter = 0;  // seconds of search until the first three-star win was known; 0 when none
  bool complete = false;       // searched to the end within the budget
  int faults = 0;              // tries that crashed, or replays that went another way
};

// Breadth first over the shots of a round: every position the player may
// shoot from is tried in `directions` directions, each in a process of its
// own forked from a worker that has replayed the shots leading there (a
// fork is a snapshot of the whole deterministic game). Outcomes that leave
// the same signature merge into one position. On a level with movers each
// position is tried again after waits, once firing at once has been tried
// from every position of the depth. The root player must stand
// where the first shot may be fired; it is left as it is.
class ShotSearch {
 public:
  ShotSearch(ShotPlayer& root, SearchSettings settings);
  SearchResult Run();

 private:
  ShotPlayer& root_;
  SearchSettings settings_;
};

}  // namespace KX
