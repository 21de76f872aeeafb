#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/ShotPlayer.h"

namespace KX {

// How exactly a person can shoot: a shot counts only if every shot close to
// it wins as well.
struct FingerModel {
  double halfWidthDegrees = 0.6;  // every direction this close to a shot's
  double lateSeconds = 0.3;       // and every firing up to this much later
  bool timing = false;            // the level's idea is timing: ±timingSeconds instead of late
  double timingSeconds = 0.1;
  double dragPixels = 100;         // how far from the muzzle the finger lets go, in touch pixels at 540x960
  double sweepDegrees = 3;         // how far to each side a shot's window is looked for
  double sweepStepDegrees = 0.1;   // between the directions of that look
  double checkStepDegrees = 0.05;  // between the directions of the proof

  bool enabled() const { return halfWidthDegrees > 0; }
};

// What measuring one solution against the finger found.
struct WindowReport {
  std::vector<Shot> solution;  // each shot moved to the middle of its window
  std::vector<double> widths;  // of each shot's window, degrees
  int narrowestShot = 0;       // 1-based; 0 when there are no shots
  double narrowest = 0;        // degrees
  bool holds = false;          // every shot wins across the whole model
  std::string failure;         // when it does not: which shot, and how
  std::int64_t endFrame = 0;   // the frame the re-centred solution is rated in
  std::int64_t tries = 0;
  std::int64_t frames = 0;
};

// Measures the window of each shot of a three-star win, from `root` standing
// where the first shot may be fired: first the widest run of neighbouring
// directions that still win (the later shots as they are), its middle taken
// as the shot; on a timing level likewise the widest run of waits; then the
// proof, every direction and touch pixel of the finger's cone at every firing
// time of the model, each shot in turn with the others as they are.
WindowReport MeasureWindows(ShotPlayer& root, const std::vector<Shot>& shots, const FingerModel& model, int jobs,
                            std::chrono::steady_clock::time_point deadline, int& faults);

}  // namespace KX
