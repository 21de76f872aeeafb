/*
 * Checks two readers of JSON settings against files written to temporary folders. Numbered assets
 * have their names reduced to a number, which decides their order, and load into a described
 * struct; the project file yields layers and physics settings. Both readers keep what they can use
 * and report the rest, so the tests check the results and the problem count together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ContentFixture.h"
#include "platform/content/ConfigAssets.h"
#include "platform/content/ProjectConfig.h"

namespace {

namespace fs = std::filesystem;

// The word is dropped even when repeated and outer spaces are ignored, but what remains must be
// one whole int: "1 0" and "3b" have leftovers, and 99999999999 does not fit.
TEST(ReduceAssetNameTest, TheNameWithoutTheWordIsTheNumber) {
  struct Case {
    const char* name;
    std::optional<int> number;
  } cases[] = {
      {"Level 3", 3},
      {"Level12", 12},
      {"  Level  7  ", 7},
      {"LevelLevel 4", 4},
      {"Level -2", -2},
      {"Level", std::nullopt},
      {"Level x", std::nullopt},
      {"Level 1 0", std::nullopt},
      {"Level 3b", std::nullopt},
      {"Level 99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(bs::content::ReduceAssetName(c.name, "Level"), c.number) << c.name;
}

struct Budget {
  int bullets = 10;
  float speed = 5;
  static void Describe(bs::content::TypeBuilder<Budget>& d) {
    d.Field("bullets", &Budget::bullets).Field("speed", &Budget::speed);
  }
};

struct ConfigAssetsTest : test::ContentFixture {
  // The process id keeps test runs in parallel processes out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("bankshot-assets-" + std::to_string(::getpid()));
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(folder / (name + ".json")) << text;
  }
  // The base call must stay: it resets the project settings that SetUp applied.
  void TearDown() override {
    fs::remove_all(folder);
    test::ContentFixture::TearDown();
  }
};

TEST_F(ConfigAssetsTest, AssetsComeInNumberOrderNotNameOrder) {
  // Sorted by name, "Level 10" would come before "Level 2"; the numbers 10 and 2 put them the
  // other way round.
  Write("Level 10", R"({"bullets": 1})");
  Write("Level 2", R"({"speed": 7.5})");
  Write("Level 1", "{}");
  Write("Level01", R"({"bullets": 4})");  // the same number as "Level 1": kept after it, in file-name order
  Write("Level x", "{}");
  bs::content::Diagnostics d;
  auto assets = bs::content::LoadConfigAssets<Budget>(*library, folder.string(), "Level", d);
  std::vector<std::string> names;
  for (auto& a : assets) names.push_back(a.name);
  EXPECT_THAT(names, ::testing::ElementsAre("Level 1", "Level01", "Level 2", "Level 10"));
  EXPECT_EQ(assets[0].data.bullets, 10) << "fields the file leaves out keep their defaults";
  EXPECT_FLOAT_EQ(assets[2].data.speed, 7.5f);
  EXPECT_EQ(assets[3].data.bullets, 1);
  ASSERT_EQ(d.count(), 1u) << Lines(d);
  EXPECT_TRUE(d.Mentions("the asset name 'Level x' does not reduce to a number"));
}

TEST(ProjectConfigTest, LayerPairsThatDoNotCollideClearBothWays) {
  auto dir = fs::temp_directory_path() / ("bankshot-project-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "project.json") << R"({
    "tags": ["Player"], "layers": {"Default": 0, "Ground": 8, "Bouncy": 10},
    "scenes": ["Loading"],
    "physics": {"fixedStep": 0.01, "gravity": [0, -5], "noCollision": [["Ground", "Bouncy"], ["Ground", "Lava"]]},
    "colour": "red"})";
  bs::content::Diagnostics d;
  auto project = bs::content::LoadProjectConfig(dir / "project.json", d);
  // Removed before the first assertion, so a failing check leaves no folder behind.
  fs::remove_all(dir);
  ASSERT_TRUE(project);
  EXPECT_FALSE(project->physics.Collides(8, 10));
  EXPECT_FALSE(project->physics.Collides(10, 8));
  EXPECT_TRUE(project->physics.Collides(8, 8));
  EXPECT_TRUE(project->physics.Collides(0, 10));
  EXPECT_FLOAT_EQ(project->physics.fixedStep, 0.01f);
  EXPECT_EQ(project->physics.gravity, (bs::Vec2{0, -5}));
  EXPECT_EQ(project->layers[10], "Bouncy");
  // The unknown layer and the unknown key are each reported, yet the valid pair beside them still
  // takes effect.
  ASSERT_EQ(d.count(), 2u);
  EXPECT_TRUE(d.Mentions("project.json: /physics/noCollision/1: unknown layer 'Lava'"));
  EXPECT_TRUE(d.Mentions("project.json: /colour: unknown project setting 'colour'"));
}

}  // namespace
