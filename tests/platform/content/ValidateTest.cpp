#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ContentFixture.h"
#include "platform/content/ConfigAssets.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "round/Level.h"

namespace bs::content {
template <>
struct RecordDescription<KX::PlayerSettings> {
  static void Describe(TypeBuilder<KX::PlayerSettings>& d) {
    d.Field("bulletQuantity", &KX::PlayerSettings::bulletQuantity)
        .Field("ricochetQuantity", &KX::PlayerSettings::ricochetQuantity)
        .Field("bulletSpeed", &KX::PlayerSettings::bulletSpeed)
        .Field("firstHoldThresholdTime", &KX::PlayerSettings::firstHoldThresholdTime);
  }
};
template <>
struct RecordDescription<KX::EnemySettings> {
  static void Describe(TypeBuilder<KX::EnemySettings>& d) {
    d.Field("shooterBulletSpeed", &KX::EnemySettings::shooterBulletSpeed)
        .Field("shooterShootingInterval", &KX::EnemySettings::shooterShootingInterval)
        .Field("reactionCounter", &KX::EnemySettings::reactionCounter);
  }
};
template <>
struct RecordDescription<KX::MiscSettings> {
  static void Describe(TypeBuilder<KX::MiscSettings>&) {}
};
template <>
struct RecordDescription<KX::Level> {
  static void Describe(TypeBuilder<KX::Level>& d) {
    d.Field("playerSettings", &KX::Level::playerSettings)
        .Field("enemySettings", &KX::Level::enemySettings)
        .Field("miscSettings", &KX::Level::miscSettings);
  }
};
}  // namespace bs::content

namespace {

struct Validated {
  int status;
  std::string output;
};

Validated Validate(const std::filesystem::path& dir) {
  ::testing::internal::CaptureStdout();
  int status = bs::RunValidate(dir);
  return {status, ::testing::internal::GetCapturedStdout()};
}

struct ValidateTest : ::testing::Test {
  void SetUp() override {
    test::RegisterTestComponents();
    bs::content::RegisterConfigAsset<KX::Level>("Level");
  }
  void TearDown() override { bs::ProjectSettings::Reset(); }
};

TEST_F(ValidateTest, TheGamesContentIsValid) {
  Validated v = Validate(BANKSHOT_CONTENT_DIR);
  EXPECT_EQ(v.status, 0) << v.output;
  EXPECT_NE(v.output.find("content is valid"), std::string::npos) << v.output;
}

TEST_F(ValidateTest, TheSampleContentIsValid) {
  Validated v = Validate(test::FixtureContent());
  EXPECT_EQ(v.status, 0) << v.output;
}

TEST_F(ValidateTest, EveryProblemOfBrokenContentIsListedOnce) {
  Validated v = Validate(test::FixtureContent("broken"));
  EXPECT_EQ(v.status, 1);
  const char* expected[] = {
      "templates/Broken.template.json: template 'Broken' cannot be read: not valid JSON",
      "templates/Loop.template.json: /children/0/template: template 'Loop' contains itself (Loop > Loop)",
      "scenes/fragments/Base.fragment.json: /objects/0/components/0/type: unknown component type 'Flux'",
      "scenes/Level 1.scene.json: the level scene 'Level 1' names no map",
      "scenes/fragments/CycleB.fragment.json: /include/0: 'scenes/fragments/CycleA.fragment.json' includes itself",
      "project.json: /scenes/2: no scene file scenes/Missing.scene.json for 'Missing'",
      "levels/orphan.tmj: layer 'Walls' > object 1 'stick': a polygon needs at least 3 points, this one has 1",
      "resources/Configs/LevelConfigs/Level one.json: the asset name 'Level one' does not reduce to a number",
      "resources/Configs/LevelConfigs/Level 2.json: not valid JSON",
      "art/bad.svg: not an SVG image",
      "audio/silent.recipe: the recipe makes no sound",
      "project.json: /scenes/3: 'Level 2' must come right after 'Level 1': a won level opens the next scene",
      "project.json: /scenes/0: 'Level 1' is configured by the Level asset at position 1, but "
      "resources/Configs/LevelConfigs has 1",
      "project.json: /scenes/3: 'Level 2' is configured by the Level asset at position 2",
      "14 problems in ",
  };
  for (const char* line : expected) EXPECT_NE(v.output.find(line), std::string::npos) << line << "\n" << v.output;
}

TEST_F(ValidateTest, LevelAssetFieldsAreCheckedAgainstTheirType) {
  auto dir = std::filesystem::temp_directory_path() /
             ("bankshot-validate-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(test::FixtureContent(), dir, std::filesystem::copy_options::recursive);
  {
    std::ofstream bad(dir / "resources/Configs/LevelConfigs/Level 3.json");
    bad << R"({"playerSettings": {"bulletQuantity": 2.5, "bulletSped": 3}})";
  }
  Validated v = Validate(dir);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(v.status, 1);
  EXPECT_NE(v.output.find("Level 3.json: /playerSettings/bulletQuantity: the number 2.5 is not a whole number"),
            std::string::npos)
      << v.output;
  EXPECT_NE(v.output.find("Level 3.json: /playerSettings/bulletSped: the record has no field 'bulletSped'"),
            std::string::npos)
      << v.output;
}

}  // namespace
