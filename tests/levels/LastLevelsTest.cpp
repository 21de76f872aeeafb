// The end of the build list as a player reaches it: each of the last two
// levels won with its stored solution, then its win panel's Next button.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replay/ReplayHarness.h"

namespace {

// The level scenes of the build list, in its order.
std::vector<std::string> BuildListLevels() {
  std::ifstream in(std::string(BANKSHOT_CONTENT_DIR) + "/project.json");
  const nlohmann::json project = nlohmann::json::parse(in);
  std::vector<std::string> levels;
  for (const std::string scene : project["scenes"])
    if (scene.rfind("Level ", 0) == 0) levels.push_back(scene);
  return levels;
}

TEST(LastLevelsTest, NextAfterTheNextToLastLevelOpensTheLastAndAfterTheLastShowsTheEnding) {
  const std::vector<std::string> levels = BuildListLevels();
  ASSERT_GE(levels.size(), 2u);
  const std::string nextToLast = levels[levels.size() - 2], last = levels.back();
  struct Case {
    std::string level;
    std::string activeAfterNext;
    bool loads;  // a scene load began: past the last level there is none
  };
  for (const Case& c : {Case{nextToLast, last, true}, Case{last, last, false}}) {
    SCOPED_TRACE(c.level);
    test::ReplayHarness harness;
    nlohmann::json script = nlohmann::json::parse(
        test::ReadText(std::string(BANKSHOT_CONTENT_DIR) + "/solutions/level" + c.level.substr(6) + ".json"));
    auto won = harness.Replay(c.level, script.dump(), 20);
    ASSERT_EQ(won.exitCode, 0) << won.errors;
    const double wonAt = won.firstEvent("OnLevelCompleted");
    ASSERT_GT(wonAt, 0) << "the stored solution wins";
    // Once the win panel has popped its stars in.
    script["actions"].push_back({{"at", wonAt + 3}, {"tap", "Next Button"}});
    auto next = harness.Replay(c.level, script.dump(), wonAt + 5);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.report["activeScene"], c.activeAfterNext);
    bool loaded = false;
    for (const auto& line : next.report["log"])
      loaded |= line["text"].get<std::string>().find("Starting async load") != std::string::npos;
    EXPECT_EQ(loaded, c.loads);
  }
}

}  // namespace
