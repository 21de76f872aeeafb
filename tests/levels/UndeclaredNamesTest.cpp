// A copy of the game's content with a tag and a layer the project does not
// declare: validate names the file and the object of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "levels/ValidatedCopy.h"

namespace {

namespace fs = std::filesystem;

TEST(UndeclaredNamesTest, ValidateReportsAnUndeclaredTagAndLayerWithTheirFileAndObject) {
  const auto [status, out] = test::ValidateEditedCopy("names", [](const fs::path& copy) {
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
  });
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
