// A purchase in the shop as one save: the program killed right after each
// save of the secure store in turn, then started again.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/ReplayHarness.h"

namespace {

std::vector<std::string> Bought(const nlohmann::ordered_json& report) {
  std::vector<std::string> found;
  for (const auto& line : report["log"]) {
    const std::string text = line["text"];
    if (text.find(" bought: ") != std::string::npos) found.push_back(text);
  }
  return found;
}

// The balance and the rank are one purchase: a crash right after any save of
// a run that buys a rank leaves both as they were or both bought, never the
// coins spent without the rank. The next start's purchase tells which.
TEST(ShopCrashTest, ACrashAfterAnySaveOfAPurchaseLeavesTheCoinsAndTheRankTogether) {
  namespace fs = std::filesystem;
  test::ReplayHarness h;
  const fs::path won = h.folder() / "won";
  auto win = h.Replay("Level 1", test::StoredInput("level1-win"), 6, {"--data-dir", won.string()});
  ASSERT_EQ(win.exitCode, 0) << win.errors;
  ASSERT_EQ(win.report["coinBalance"], 4);  // two ranks of the stone at 2

  const std::string buy = R"({"actions": [{"at": 0.3, "tap": "Shop Button"}, {"at": 0.8, "tap": "Stone Buy Button"},
                                          {"at": 1.3, "tap": "Confirm Button"}]})";
  const std::string input = h.Write("buy.json", buy).string();
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // The preloaded library is not built with the sanitizers.
  const std::string asan = std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0";
  for (int after = 1;; ++after) {
    SCOPED_TRACE("killed after save " + std::to_string(after));
    ASSERT_LE(after, 10) << "every run was killed";
    const fs::path saves = h.folder() / ("saves-" + std::to_string(after));
    fs::copy(won, saves, fs::copy_options::recursive);
    auto killed = h.Run({"--scene", "Level 2", "--input", input, "--seconds", "2", "--data-dir", saves.string()},
                        {{"LD_PRELOAD", BANKSHOT_KILL_AFTER_RENAME},
                         {"BANKSHOT_KILL_AFTER_RENAME_OF", "secure.dat"},
                         {"BANKSHOT_KILL_AFTER_RENAMES", std::to_string(after)},
                         {"ASAN_OPTIONS", asan}});
    auto next = h.Replay("Level 2", buy, 2, {"--data-dir", saves.string()});
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    if (killed.exitCode == 0) {
      // Fewer saves than that: the run bought its rank whole.
      EXPECT_THAT(Bought(killed.report), ::testing::ElementsAre("item 1 bought: rank 1, 2 coins left"));
      EXPECT_GT(after, 1) << "no save was killed";
      break;
    }
    EXPECT_THAT(Bought(next.report), ::testing::ElementsAre(::testing::AnyOf("item 1 bought: rank 1, 2 coins left",
                                                                             "item 1 bought: rank 2, 0 coins left")));
  }
}

}  // namespace
