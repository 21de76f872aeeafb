// A copy of the game's content with one small map of badly wired props:
// validate names the map, the object and what is wrong with each.
#include <gtest/gtest.h>

#include <filesystem>

#include "levels/ValidatedCopy.h"

namespace {

namespace fs = std::filesystem;

TEST(PropWiringTest, ValidateReportsBrokenWiringAndPropsMissingWhatTheyNeed) {
  const auto [status, out] = test::ValidateEditedCopy("wiring", [](const fs::path& copy) {
    fs::copy_file(fs::path(BANKSHOT_TEST_FIXTURES) / "maps" / "prop-wiring.tmj", copy / "levels" / "prop-wiring.tmj");
  });
  EXPECT_EQ(status, 1);
  const std::string map = "levels/prop-wiring.tmj: layer 'Props' > object ";
  for (const std::string& line : {
           map + "1 'Lost Button'/properties/PushingButton/pushedEvent: no object with id 999 in the map",
           map + "2 'Wrong Button'/properties/PushingButton/pushedEvent: no component of 'Door' has a method 'OnPunch'",
           map + "4 'Rope'/properties/Rope/onRopeCut: no component of 'Door' has a method 'OnExplode'",
           map + "5 'Empty Box': ShakingBoxingBox: _box names no object: the punch has no glove to show",
           map + "6 'Odd Box': ShakingBoxingBox: _box 'Door' holds no BoxingGlove",
           map + "8 'Bare Barrel': SimpleBarrel: no BarrelSFX on the barrel's object",
           map + "9 'Bare Button': PushingButton: no BoxCollider2D on the button's object",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The well made box, and every level of the game, pass.
  EXPECT_EQ(out.find("'Good Box'"), std::string::npos) << out;
  EXPECT_NE(out.find("7 problems in"), std::string::npos) << out;
}

}  // namespace
