// The aim guide against the bullet it foretells, in the real program: the
// report's last guide and the first contacts of the bullet then shot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReplayHarness.h"

namespace {

using nlohmann::ordered_json;

// Replays scripted shots in the whole program and compares the aim guide in the JSON report with
// the contacts of the bullet. Shot writes the action script, ReplayHarness runs a scene with it,
// and the tests measure the distance between reported points with Gap. Each test checks the exit
// code before it reads the report.
double Gap(const ordered_json& a, const ordered_json& b) {
  return std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["y"].get<double>() - b["y"].get<double>());
}

// The text in before is pasted directly ahead of the first action, so it must be empty or hold
// whole actions, each followed by a comma, or the script is not valid JSON.
std::string Shot(double x, double y, const std::string& before = "") {
  return R"({"actions": [)" + before + R"({"at": 0.3, "tap": "Start Button"}, {"at": 0.6, "shoot": {"x": )" +
         std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(}, "hold": 0.2}]})";
}

TEST(AimGuideReplayTest, TheGuidesContactsAreWhereTheBulletFirstBounces) {
  struct Case {
    const char* scene;
    double x, y;   // the aim, world units
    int contacts;  // the guide shows
  };
  // Banks off side walls, the ceiling, beams and ledges on each backdrop; one
  // shot (Level 26, up the left) leaves through an opening, where the guide ends.
  const Case cases[] = {
      {"Level 1", 3, -1, 2},  {"Level 1", 1, 3, 2},   {"Level 2", 0.244, -1.465, 2}, {"Level 18", 1, 3, 2},
      {"Level 26", 3, -1, 2}, {"Level 26", -2, 1, 1}, {"Level 31", -2, 1, 2},        {"Level 31", 1, 3, 2},
  };
  test::ReplayHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " toward " + std::to_string(c.x) + ", " + std::to_string(c.y));
    auto run = h.Replay(c.scene, Shot(c.x, c.y), 3);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const ordered_json& guide = run.report["aimGuide"];
    // An assertion, because the lines below index into the guide. A failure ends the whole test,
    // not just this case.
    ASSERT_TRUE(guide.is_object()) << run.reportText;
    EXPECT_EQ(guide["guide"], "bounce");
    ASSERT_EQ(guide["contacts"].size(), static_cast<std::size_t>(c.contacts)) << guide.dump();
    // The extra point is the start at the muzzle, so two contacts need three points.
    ASSERT_EQ(guide["points"].size(), guide["contacts"].size() + 1);
    EXPECT_LT(Gap(guide["points"][0], run.report["player"]), 1e-3) << "from the muzzle";
    const ordered_json& bullet = run.report["bulletContacts"];
    // The bullet may go on bouncing after the guide ends, so only as many contacts as the guide
    // shows are compared.
    ASSERT_GE(bullet.size(), guide["contacts"].size()) << run.reportText;
    for (std::size_t i = 0; i < guide["contacts"].size(); ++i)
      EXPECT_LT(Gap(guide["contacts"][i], bullet[i]), 0.03)
          << "contact " << i << ": " << guide.dump() << " against " << bullet.dump();
  }
}

TEST(AimGuideReplayTest, TheSettingsToggleGivesTheStraightLineAndNoContacts) {
  test::ReplayHarness h;
  // Switches the guide before the round is started at 0.3 s. The trailing comma is what Shot
  // needs.
  const std::string toggle = R"({"at": 0.05, "tap": "Settings Button"}, {"at": 0.1, "tap": "Aim Guide Switch"},
    {"at": 0.15, "tap": "Settings Back"}, )";
  auto run = h.Replay("Level 1", Shot(3, -1, toggle), 3);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const ordered_json& guide = run.report["aimGuide"];
  ASSERT_TRUE(guide.is_object()) << run.reportText;
  EXPECT_EQ(guide["guide"], "line");
  // Just a start and an end, as a straight line has no bounce between them.
  ASSERT_EQ(guide["points"].size(), 2u);
  EXPECT_TRUE(guide["contacts"].empty());
  EXPECT_NEAR(Gap(guide["points"][0], guide["points"][1]), 6, 1e-3) << "the scene's line length";
  // The same shot as the first case above, which also has two contacts: the setting changes the
  // drawing and not the flight.
  EXPECT_EQ(run.report["bulletContacts"].size(), 2u) << "the bullet bounces all the same";
}

TEST(AimGuideReplayTest, ARunWithoutAnAimReportsNoGuide) {
  test::ReplayHarness h;
  // Written out in full because Shot would add an aim.
  auto run = h.Replay("Level 1", R"({"actions": [{"at": 0.3, "tap": "Start Button"}]})", 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.report["aimGuide"].is_null()) << run.reportText;
  EXPECT_TRUE(run.report["bulletContacts"].empty());
}

}  // namespace
