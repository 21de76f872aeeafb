// A copy of the game's content with one small map of badly wired props:
// validate names the map, the object and what is wrong with each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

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

// A template edited the way that breaks every round is refused by name: the
// bullet stored active, the slingshot without its shoot point, the frog
// without where its bullets start, a bubble without its label.
TEST(PropWiringTest, ValidateRefusesAnActiveBulletAndComponentsMissingWhatTheyNeed) {
  struct Case {
    const char* templateFile;
    std::function<void(nlohmann::json&)> edit;
    const char* problem;
  };
  const Case cases[] = {
      {"Player Bullet", [](nlohmann::json& t) { t["active"] = true; },
       "ObjectPooling: the bullet template 'Player Bullet' is stored active"},
      {"Player Spot", [](nlohmann::json& t) { t["children"].erase(t["children"].size() - 1); },
       "PlayerController: _shootPosition names no object: the slingshot has no shoot point"},
      {"Player Spot",
       [](nlohmann::json& t) {
         for (auto& c : t["components"])
           if (c["type"] == "PlayerRotateAimManager") c.erase("fields");
       },
       "PlayerRotateAimManager: _centerOfPlayer names no object"},
      {"Green Enemy",
       [](nlohmann::json& t) {
         for (auto& c : t["components"])
           if (c["type"] == "MuzziGreenEnemy") c["fields"].erase("shootPoint");
       },
       "MuzziGreenEnemy: shootPoint names no object"},
      {"Enemy",
       [](nlohmann::json& t) {
         for (auto& c : t["components"])
           if (c["type"] == "CharacterDialogue") c["fields"].erase("_dialogueText");
       },
       "CharacterDialogue: _dialogueText names no Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const auto [status, out] = test::ValidateEditedCopy("refs", [&](const fs::path& copy) {
      const fs::path file = copy / "templates" / (std::string(c.templateFile) + ".template.json");
      nlohmann::json t = nlohmann::json::parse(std::ifstream(file));
      c.edit(t);
      std::ofstream(file) << t.dump(2);
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(c.problem), std::string::npos) << out;
  }
}

// The settings files are read by validate with the game's own readers: a
// broken one is a problem of the content, not a default found at run time.
TEST(PropWiringTest, ValidateReadsEverySettingsFile) {
  struct Case {
    const char* file;
    const char* text;
  };
  for (const Case& c : {Case{"ads.json", R"({"fill": "maybe"})"},
                        Case{"version_check.json", R"({"serverUrl": "http://plain.example.com"})"},
                        Case{"game_services.json", "[1, 2"}, Case{"device.json", R"({"packageName": 7})"}}) {
    SCOPED_TRACE(c.file);
    const auto [status, out] = test::ValidateEditedCopy(
        "settings", [&](const fs::path& copy) { std::ofstream(copy / "config" / c.file) << c.text; });
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(std::string("config/") + c.file + ": "), std::string::npos) << out;
    EXPECT_NE(out.find("1 problem in"), std::string::npos) << out;
  }
}

// A level object under one of the HUD's controls is named with both places,
// in map pixels; an object just clear of them is not.
TEST(PropWiringTest, ValidateReportsLevelObjectsUnderTheHud) {
  const auto [status, out] = test::ValidateEditedCopy("hud", [](const fs::path& copy) {
    const fs::path file = copy / "levels" / "level_1.tmj";
    nlohmann::json map = nlohmann::json::parse(std::ifstream(file));
    std::function<void(nlohmann::json&)> place = [&](nlohmann::json& layers) {
      for (auto& layer : layers) {
        if (layer.contains("objects"))
          for (auto& o : layer["objects"]) {
            if (o["name"] == "Enemy 1") {  // under the bullet count
              o["x"] = 560;
              o["y"] = 120;
            }
            if (o["name"] == "Enemy 2") o["y"] = 230;  // well below the HUD
          }
        if (layer.contains("layers")) place(layer["layers"]);
      }
    };
    place(map["layers"]);
    std::ofstream(file) << map.dump(2);
  });
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("UIManager: Level 1: 'Enemy 1' (x "), std::string::npos) << out;
  EXPECT_NE(out.find("is under the Bullet Counter (x 455 to 665, y 55 to 145 px)"), std::string::npos) << out;
  EXPECT_EQ(out.find("'Enemy 2'"), std::string::npos) << out;
  EXPECT_NE(out.find("1 problem in"), std::string::npos) << out;
}

}  // namespace
