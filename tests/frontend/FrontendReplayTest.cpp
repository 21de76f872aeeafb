// The shop and the settings played through the real program, from the replay
// inputs in tests/fixtures/replays.
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay/ReplayHarness.h"

namespace {

// Replays stored input through the whole program and judges the outcome from two sides: the report
// the run returns, and the pixels of a screenshot taken just before the end. LogTexts filters the
// report's log by a fragment and keeps its order, so the matchers check wording and sequence
// together. Both tests check the exit code before reading the report or the picture.
std::vector<std::string> LogTexts(const nlohmann::ordered_json& report, const std::string& fragment) {
  std::vector<std::string> found;
  for (const auto& line : report["log"]) {
    const std::string text = line["text"];
    if (text.find(fragment) != std::string::npos) found.push_back(text);
  }
  return found;
}

// The colour of a pixel of a screenshot of the 1080 x 1920 layout, by its place in the layout.
struct Png {
  // Owned by this struct. IMG_Load gives null when the file can't be read, so assert on it before
  // calling At.
  SDL_Surface* surface = nullptr;
  explicit Png(const std::filesystem::path& file) : surface(IMG_Load(file.string().c_str())) {}
  ~Png() { SDL_FreeSurface(surface); }
  SDL_Color At(float layoutX, float layoutYFromTop) const {
    // The conversion fixes the bytes as red, green, blue, alpha whatever the file's own format, so
    // they can be read by index below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Layout units scale to the real picture size: in a picture 540 wide, x 360 lands on column
    // 180.
    const int x = static_cast<int>(layoutX * static_cast<float>(rgba->w) / 1080);
    const int y = static_cast<int>(layoutYFromTop * static_cast<float>(rgba->h) / 1920);
    // Rows are pitch bytes apart, which can be more than width times 4 because of padding.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
  }
};

TEST(FrontendReplayTest, CoinsWonInLevelOneBuyTwoRanksOfTheStoneInTheNextLevelsShop) {
  test::ReplayHarness h;
  auto run = h.Replay("Level 1", test::StoredInput("level1-win-buy-stone"), 9,
                      {"--screenshot", "shop.png", "--screenshot-at", "8.9"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["activeScene"], "Level 2");
  EXPECT_EQ(r["coinBalance"], 0);  // 4 won, two ranks at 2
  EXPECT_THAT(LogTexts(r, "bought"),
              ::testing::ElementsAre("item 1 bought: rank 1, 2 coins left", "item 1 bought: rank 2, 0 coins left"));
  EXPECT_TRUE(LogTexts(r, "skipped").empty()) << r["log"].dump(1);

  Png shot(h.folder() / "shop.png");
  ASSERT_NE(shot.surface, nullptr);
  const SDL_Color firstPip = shot.At(360, 655), secondPip = shot.At(432, 655);
  EXPECT_GT(firstPip.r, 200);
  EXPECT_LT(firstPip.g, 60);    // red: rank 2 shows one pip
  EXPECT_GT(secondPip.g, 200);  // still white
}

TEST(FrontendReplayTest, MusicMutedInTheSettingsStaysMutedWhenTheLevelIsRestarted) {
  test::ReplayHarness h;
  auto run = h.Replay("Level 1", test::StoredInput("level1-mute-music-restart"), 2.6,
                      {"--screenshot", "settings.png", "--screenshot-at", "2.5"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // One line for the start, one for the click on the switch, and one for the restarted level
  // reading the stored choice back.
  EXPECT_THAT(LogTexts(run.report, "Sound settings"),
              ::testing::ElementsAre("Sound settings: music on, effects on", "Sound settings: music off, effects on",
                                     "Sound settings: music off, effects on"));
  EXPECT_EQ(run.report["activeScene"], "Level 1");
  EXPECT_TRUE(LogTexts(run.report, "skipped").empty()) << run.report["log"].dump(1);
  // After the reload the switch is drawn off: grey, not green.
  Png shot(h.folder() / "settings.png");
  ASSERT_NE(shot.surface, nullptr);
  const SDL_Color track = shot.At(870, 632);
  EXPECT_LT(track.g, 130);
  // Blue above green rules out a green track even if it were a dark one.
  EXPECT_GT(track.b, track.g);
}

}  // namespace
