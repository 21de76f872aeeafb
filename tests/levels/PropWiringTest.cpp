// A copy of the game's content with one small map of badly wired props:
// validate names the map, the object and what is wrong with each.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameComponents.h"
#include "platform/content/Content.h"
#include "platform/core/ProjectSettings.h"

namespace {

namespace fs = std::filesystem;

TEST(PropWiringTest, ValidateReportsBrokenWiringAndPropsMissingWhatTheyNeed) {
  KX::RegisterGameComponents();
  const fs::path copy = fs::temp_directory_path() / ("bankshot-wiring-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(BANKSHOT_CONTENT_DIR, copy, fs::copy_options::recursive);
  fs::copy_file(fs::path(BANKSHOT_TEST_FIXTURES) / "maps" / "prop-wiring.tmj", copy / "levels" / "prop-wiring.tmj");

  ::testing::internal::CaptureStdout();
  const int status = bs::RunValidate(copy);
  const std::string out = ::testing::internal::GetCapturedStdout();
  bs::ProjectSettings::Reset();
  fs::remove_all(copy);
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
