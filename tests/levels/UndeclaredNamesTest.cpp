// A copy of the game's content with a tag and a layer the project does not
// declare: validate names the file and the object of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameComponents.h"
#include "platform/content/Content.h"
#include "platform/core/ProjectSettings.h"

namespace {

namespace fs = std::filesystem;

TEST(UndeclaredNamesTest, ValidateReportsAnUndeclaredTagAndLayerWithTheirFileAndObject) {
  KX::RegisterGameComponents();
  const fs::path copy = fs::temp_directory_path() / ("bankshot-names-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(BANKSHOT_CONTENT_DIR, copy, fs::copy_options::recursive);
  const fs::path map = copy / "levels" / "level_1.tmj";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(map));
  for (auto& layer : level["layers"][0]["layers"])
    for (auto& object : layer["objects"]) {
      if (object["name"] == "Enemy 1")
        object["properties"].push_back({{"name", "tag"}, {"type", "string"}, {"value", "Muzi Yellow"}});
      if (object["name"] == "Left Wall")
        object["properties"].push_back({{"name", "layer"}, {"type", "string"}, {"value", "Bordrs"}});
    }
  std::ofstream(map) << level.dump(1);

  ::testing::internal::CaptureStdout();
  const int status = bs::RunValidate(copy);
  const std::string out = ::testing::internal::GetCapturedStdout();
  bs::ProjectSettings::Reset();
  fs::remove_all(copy);
  EXPECT_EQ(status, 1);
  EXPECT_NE(
      out.find("levels/level_1.tmj: layer 'AllEnemy' > object 7 'Enemy 1'/properties/tag: unknown tag 'Muzi Yellow'"),
      std::string::npos)
      << out;
  EXPECT_NE(
      out.find("levels/level_1.tmj: layer 'Borders' > object 1 'Left Wall'/properties/layer: unknown layer 'Bordrs'"),
      std::string::npos)
      << out;
}

}  // namespace
