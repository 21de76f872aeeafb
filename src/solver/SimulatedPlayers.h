#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/ShotPlayer.h"

namespace KX {

// Three made-up players, as a designer asks how a level feels by hand.
struct PlayerRates {
  int rounds = 0;         // played by each player
  double spray = 0;       // shots at random over the upper half-plane, every bullet: the share of rounds won
  double straight = 0;    // every shot straight at an enemy still alive
  double steady = 0;      // the solution's shots, each off by a Gaussian error; then straight at the enemies
  bool complete = false;  // every round was played within the time
};

// Plays `rounds` rounds of each player from `root`, standing where the first
// shot may be fired, each round in a process of its own. The random numbers
// of the players are their own (from `seed`), so the figures repeat.
PlayerRates SimulatePlayers(ShotPlayer& root, const std::vector<Shot>& solution, int rounds, double errorDegrees,
                            std::uint64_t seed, int jobs, std::chrono::steady_clock::time_point deadline, int& faults);

}  // namespace KX
