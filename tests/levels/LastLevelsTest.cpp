// The end of the build list as a player reaches it: the next-to-last level
// won with its stored solution, then its win panel's Next button. (After the
// last level, LevelReplayTest follows the ending to the roadmap.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Diagnostics.h"
#include "replay/ReplayHarness.h"

namespace {

TEST(LastLevelsTest, NextAfterTheNextToLastLevelOpensTheLastOne) {
  bs::content::Diagnostics d;
  const auto library = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, d);
  ASSERT_TRUE(library);
  const auto levels = library->levels();
  ASSERT_GE(levels.size(), 2u);
  const auto& nextToLast = levels[levels.size() - 2];
  test::ReplayHarness harness;
  nlohmann::json script = nlohmann::json::parse(test::ReadText(std::string(BANKSHOT_CONTENT_DIR) + "/solutions/level" +
                                                               std::to_string(nextToLast.number) + ".json"));
  auto won = harness.Replay(nextToLast.sceneName, script.dump(), 20);
  ASSERT_EQ(won.exitCode, 0) << won.errors;
  const double wonAt = won.firstEvent("OnLevelCompleted");
  ASSERT_GT(wonAt, 0) << "the stored solution wins";
  // Once the win panel has popped its stars in.
  script["actions"].push_back({{"at", wonAt + 3}, {"tap", "Next Button"}});
  auto next = harness.Replay(nextToLast.sceneName, script.dump(), wonAt + 5);
  ASSERT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_EQ(next.report["activeScene"], levels.back().sceneName);
  EXPECT_EQ(next.report["result"], "playing");
}

}  // namespace
