#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/ShotPlayer.h"

namespace KX {

// What a process tells the solver about one try. Far below the size a pipe
// writes at once, so that records never interleave.
struct TryRecord {
  static constexpr int kMaxShots = 16;  // presses kept of one round

  std::int32_t node = 0;
  std::int32_t index = -1;  // the try within its node; -1: the worker's replay of the node's shots
  std::int32_t end = 0;     // ShotEnd of the try's last shot
  std::int32_t stars = 0;
  std::int32_t missed = 0;
  std::int32_t fault = 0;
  std::int64_t press = 0;  // the frame the try's (first) shot was pressed in
  std::int64_t decided = 0;
  std::int64_t frames = 0;
  std::int64_t cpuNanoseconds = 0;  // of playing the try alone
  std::uint64_t dead = 0;
  std::uint64_t signature = 0;
  float x = 0, y = 0;      // where the try's (first) shot was aimed
  std::int32_t shots = 0;  // presses of the whole round below, earlier shots included
  std::int64_t presses[kMaxShots] = {};
  float targets[kMaxShots][2] = {};
};

// Tries `begin` to `end` (exclusive) from one position.
struct TryJob {
  int node;
  int begin, end;
};

// Plays `shot` in a round replaying a recorded one: pressed in the very frame
// it was, after waiting there if need be. False when the round went another way.
bool ReplayShot(ShotPlayer& player, const Shot& shot);

// Runs jobs on at most `processes` workers forked from `root` (a fork is a
// snapshot of the whole deterministic game). Each worker replays the shots
// leading to its job's node, then runs each try in a child of its own, which
// fills in a record. Records come back in any order. False when the deadline
// stopped handing jobs out; `faults` counts workers or tries that crashed.
using ShotsOf = std::function<const std::vector<Shot>&(int node)>;
using TryBody = std::function<void(ShotPlayer&, int node, int index, TryRecord&)>;
bool RunTries(ShotPlayer& root, const std::vector<TryJob>& jobs, const ShotsOf& shotsOf, const TryBody& body,
              int processes, std::chrono::steady_clock::time_point deadline, std::vector<TryRecord>& records,
              int& faults);

}  // namespace KX
