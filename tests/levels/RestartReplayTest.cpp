// A level played again in the same run plays as on its first load: every
// level's stored solution, once from a fresh start and once after the
// restart button, played the same second later.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replay/ReplayHarness.h"

namespace {

struct Moment {
  double t;
  std::string name;
};

// What decides the round, at its time from the level's load.
std::vector<Moment> Decisive(const nlohmann::ordered_json& report, double loadedAt) {
  std::vector<Moment> found;
  for (const auto& e : report["events"]) {
    const std::string name = e["name"];
    const double t = e["t"].get<double>() - loadedAt;
    if (t >= 0 && (name == "enemyDead" || name == "onPlayerKilled" || name == "onTNTExploded"))
      found.push_back({t, name});
  }
  return found;
}

TEST(RestartReplayTest, ARestartedRoundPlaysItsSolutionAsTheFirstLoadDid) {
  constexpr double kRestartAt = 1.0;  // the level loads again in that frame
  test::ReplayHarness harness;
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(BANKSHOT_CONTENT_DIR) + "/solutions")) {
    const std::string scene = "Level " + entry.path().stem().string().substr(5);  // level<N>.json
    SCOPED_TRACE(scene);
    const nlohmann::json solution = nlohmann::json::parse(test::ReadText(entry.path()));
    nlohmann::json again = {
        {"actions", {{{"at", 0.3}, {"tap", "Start Button"}}, {{"at", kRestartAt}, {"tap", "Restart Button"}}}}};
    for (nlohmann::json action : solution["actions"]) {
      action["at"] = action["at"].get<double>() + kRestartAt;
      again["actions"].push_back(action);
    }
    auto first = harness.Replay(scene, solution.dump(), 20);
    auto restarted = harness.Replay(scene, again.dump(), 20 + kRestartAt);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(restarted.exitCode, 0) << restarted.errors;
    EXPECT_EQ(restarted.report["result"], first.report["result"]);
    EXPECT_EQ(restarted.report["stars"], first.report["stars"]);
    EXPECT_EQ(restarted.report["enemies"], first.report["enemies"]);
    const auto a = Decisive(first.report, 0), b = Decisive(restarted.report, kRestartAt);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(b[i].name, a[i].name) << i;
      EXPECT_NEAR(b[i].t, a[i].t, 0.002) << a[i].name;
    }
    ++levels;
  }
  EXPECT_GE(levels, 5);
}

}  // namespace
