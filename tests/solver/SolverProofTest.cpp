// A finger's proof counts three-star wins only, through the program as a
// designer runs it.
#include <gtest/gtest.h>

#include <string>

#include "replay/ReplayHarness.h"

namespace {

// solver-slot-barrels: the slot fixture with two bullets and two barrels high
// above the enemy, a gap between them straight up. Every shot through the
// slot kills; one that then strikes a barrel has missed once, two stars. The
// straight-up line wins three stars, but a finger's shot a little to its side
// wins two: no proof for a finger, which the exact search alone still makes.
TEST(SolverProofTest, AShotAFingerMayMakeThatWinsWithFewerStarsLeavesTheLevelUnproven) {
  test::ReplayHarness harness;
  const std::string map = std::string(BANKSHOT_TEST_FIXTURES) + "/maps/solver-slot-barrels.tmj";
  struct Case {
    const char* finger;
    int exitCode;
    const char* inOutput;
  };
  for (const Case& c : {Case{"0.6", 1, "too narrow for a finger: shot 1 misses"},
                        Case{"0", 0, "three stars: yes (the solution replays to three stars)"}}) {
    SCOPED_TRACE(std::string("--finger ") + c.finger);
    auto run = harness.RunAsGiven({"solve", "--map", map, "--out", (harness.folder() / "out.json").string(), "--budget",
                                   "15", "--jobs", "4", "--first", "--finger", c.finger});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    EXPECT_NE(run.output.find(c.inOutput), std::string::npos) << run.output;
  }
}

}  // namespace
