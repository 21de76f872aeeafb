#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "solver/DifficultyChart.h"
#include "support/SavesFolder.h"

namespace {

// The point must lie inside the surface. Rows are pitch bytes apart, which may be more than width
// times pixel size, and only BytesPerPixel bytes are copied, so 24-bit images work too.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 pixel = 0;
  SDL_LockSurface(s);
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  SDL_Color c{};
  SDL_GetRGB(pixel, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Above, a bar per level for its par against its bullets (none where no win
// was found); below, its narrowest window, red where a finger cannot make it.
TEST(DifficultyChartTest, ABarPerLevelForItsParAgainstItsBulletsAndOneForItsWindow) {
  test::SavesFolder folder{"chart"};
  KX::LevelReport solved, unsolved;
  solved.scene = "Level 1";
  solved.proven = true;
  solved.par = 1;
  solved.bullets = 3;
  unsolved.scene = "Level 2";
  unsolved.bullets = 3;
  for (KX::LevelReport* r : {&solved, &unsolved}) r->killShare = r->threeStarShare = r->parShare = 0.9;
  solved.windowShot = unsolved.windowShot = 1;
  solved.windowDegrees = 3;
  solved.fingerHolds = true;
  unsolved.windowDegrees = 0.2;
  std::filesystem::create_directories(folder.path());
  const auto file = folder.path() / "chart.png";
  std::string error;
  ASSERT_TRUE(KX::WriteDifficultyChart(file, {solved, unsolved}, error)) << error;

  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1280);
  EXPECT_EQ(png->h, 900);
  // Just above the axis in the middle of each level's slot: the par bar of
  // the first, only the bullets behind it for the second.
  const SDL_Color par = PixelAt(png, 360, 550), bullets = PixelAt(png, 900, 550);
  EXPECT_EQ((std::tuple{par.r, par.g, par.b}), (std::tuple{58, 96, 170}));
  EXPECT_EQ((std::tuple{bullets.r, bullets.g, bullets.b}), (std::tuple{205, 214, 232}));
  // Just above the windows' axis: 3 degrees tall in teal, 0.2 in red; 2 degrees up only the first.
  const SDL_Color wide = PixelAt(png, 360, 797), narrow = PixelAt(png, 900, 797), above = PixelAt(png, 900, 730);
  EXPECT_EQ((std::tuple{wide.r, wide.g, wide.b}), (std::tuple{30, 140, 140}));
  EXPECT_EQ((std::tuple{narrow.r, narrow.g, narrow.b}), (std::tuple{200, 40, 40}));
  EXPECT_EQ((std::tuple{above.r, above.g, above.b}), (std::tuple{255, 255, 255}));
  SDL_FreeSurface(png);

  EXPECT_FALSE(KX::WriteDifficultyChart(folder.path() / "no-such-folder" / "chart.png", {solved}, error));
  EXPECT_NE(error.find("cannot write the chart"), std::string::npos) << error;
}

}  // namespace
