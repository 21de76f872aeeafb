/*
 * Runs the content validator over whole folders and checks its exit status and the report it
 * prints. The game's content, the sample and the broken fixture are validated in place; the other
 * tests copy a folder to the temporary directory, edit the copy, validate it and delete it before
 * checking the report. Small JSON helpers make the edits, and a table pairs each breakage of the
 * game's content with the message it must cause. The component types have to be registered before
 * a run, which the fixture does ahead of each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "GameComponents.h"
#include "platform/content/ConfigAssets.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "round/LevelAssets.h"

namespace {

// The tests expect status 0 for valid content and 1 when problems are found; output is what the
// run printed to stdout.
struct Validated {
  int status;
  std::string output;
};

// The capture starts before the run and is taken after it. GoogleTest holds one stdout capture at
// a time, so calls to this must not be nested.
Validated Validate(const std::filesystem::path& dir) {
  ::testing::internal::CaptureStdout();
  int status = bs::RunValidate(dir);
  return {status, ::testing::internal::GetCapturedStdout()};
}

struct ValidateTest : ::testing::Test {
  // This runs before each test, so within one process both registrations are called repeatedly and
  // have to bear that.
  void SetUp() override {
    test::RegisterTestComponents();
    KX::RegisterGameComponents();  // the game's content names its components and its Level assets
  }
  // The project settings are reached through static functions, so without the reset what one test
  // leaves there would still be in place for the next.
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
  // Each entry is searched for on its own, so the order of the report does not matter. There are
  // 23 problems and a last entry with their total: a problem listed twice, or a new one, changes
  // that total even when all the other lines are found. A new fault in the broken fixture
  // therefore needs a line here and a higher count.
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
      "art/cut.png: not a PNG image",  // cut short: its header holds no size
      "audio/silent.recipe: the recipe makes no sound",
      "project.json: /scenes/3: 'Level 2' must come right after 'Level 1': a won level opens the next scene",
      "project.json: /scenes/0: 'Level 1' has no Level asset numbered 1 in resources/Configs/LevelConfigs",
      "levels/orphan.tmj: layer 'Walls' > object 2 'numbered'/type: names the object's template: expected a string",
      "levels/negative.tmj: /width: must not be negative, found -4",
      "config/secure_prefs.json: the file is missing; the secure store cannot be set up",
      // Each settings file, read as the game reads it.
      "config/ads.json: ads settings ",
      "config/version_check.json: version check settings ",
      "config/game_services.json: game services settings ",
      "config/device.json: package settings ",
      // The hints' solutions of the levels.
      "project.json: /scenes/0: 'Level 1' has no stored solution solutions/level1.json",
      "project.json: /scenes/3: 'Level 2' has no stored solution solutions/level2.json",
      "23 problems in ",
  };
  for (const char* line : expected) EXPECT_NE(v.output.find(line), std::string::npos) << line << "\n" << v.output;
}

// Content that loads but would break the game: each breakage of a copy of
// the game's content is one problem, told as file: location: message.
struct Breakage {
  // Becomes part of the temporary folder's name and of the test's name, so it has to be unique in
  // the table and made of letters and digits.
  const char* name;
  // Receives the root of the copied content, on which it makes its edit before validation.
  std::function<void(const std::filesystem::path& content)> apply;
  // A part of the report, not the whole of it; some entries leave out the start of the line.
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

// The reading stream is a temporary that closes once parsing is done, before the same file is
// opened for writing and emptied. A file that is missing or is not valid JSON makes parse throw,
// which fails the test.
void EditJson(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
  edit(json);
  std::ofstream(file) << json.dump(1);
}

// The layer of that name, at any depth of groups.
nlohmann::json* Layer(nlohmann::json& layers, const std::string& name) {
  // The search goes depth first and tests a layer's own name before its children, so the first
  // match in document order wins. The pointer leads into the caller's document, so a change
  // through it reaches the map that EditJson writes back.
  for (auto& layer : layers) {
    if (layer["name"] == name) return &layer;
    if (layer.contains("layers"))
      if (auto* found = Layer(layer["layers"], name)) return found;
  }
  // Inside the recursion a null means that this group holds no such layer, and the caller's loop
  // goes on to the next one.
  return nullptr;
}

// The value of a map object's SpriteRenderer.sprite property.
nlohmann::json& SpriteOf(nlohmann::json& object) {
  // The result is a reference into the document, so assigning to it changes the map itself.
  for (auto& p : object["properties"])
    if (p["name"] == "SpriteRenderer.sprite") return p["value"];
  // With no such property there is nothing to refer to; GoogleTest reports the exception as a
  // failure of the test.
  throw std::runtime_error("the object names no sprite");
}

TEST_F(ValidateTest, ATypesChecksRunOnWhatWasBuiltAndSayWhereItWasWritten) {
  auto dir = std::filesystem::temp_directory_path() /
             ("bankshot-checks-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(test::FixtureContent(), dir, std::filesystem::copy_options::recursive);
  // The outer Keeper has no key and must be reported, while the one on Lock names an object with
  // "." and must pass. One template thus covers both outcomes of the check.
  std::ofstream(dir / "templates/Gate.template.json") << R"({"name": "Gate", "components": [{"type": "Keeper"}],
      "children": [{"name": "Lock", "components": [{"type": "Keeper", "fields": {"key": "."}}]}]})";
  // The template on its own is said in its file; its instance in a scene at
  // the instance's place there.
  std::size_t at = 0;
  EditJson(dir / "scenes/Sample.scene.json", [&](nlohmann::json& scene) {
    // The size before the push is the index of the new object: with three objects there, at
    // indexes 0 to 2, the instance lands at /objects/3. Taking it from the file keeps the test
    // right when the sample scene grows.
    at = scene["objects"].size();
    scene["objects"].push_back({{"template", "Gate"}});
  });
  Validated v = Validate(dir);
  // The report is already held as a string, so the folder can go before the checks, and a failed
  // check leaves nothing behind.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(v.status, 1);
  EXPECT_NE(v.output.find("templates/Gate.template.json: Keeper: key names no object"), std::string::npos) << v.output;
  EXPECT_NE(v.output.find("scenes/Sample.scene.json: /objects/" + std::to_string(at) + ": Keeper: key names no object"),
            std::string::npos)
      << v.output;
  // Lock must be absent from the report altogether, so a message about it from either the template
  // or its instance would fail.
  EXPECT_EQ(v.output.find("Lock"), std::string::npos) << "a Keeper with its key passes\n" << v.output;
}

// The levels of the build list as the roadmap and the hints need them: named
// "Level N", numbered from 1 without a gap, each with its stored solution. On
// the sample content with the build list and solutions of each case.
TEST_F(ValidateTest, EveryLevelOfTheBuildListHasItsRoadmapPlaceAndItsSolution) {
  struct Case {
    const char* name;
    // These are appended to the project's scenes. The sample scene is entry 0, so the first of
    // them is reported as /scenes/1 and the second as /scenes/2.
    std::vector<std::string> levels;  // after the sample scene
    // Keyed by level number; the entry for 2 is written to solutions/level2.json.
    std::map<int, std::string> solutions;
    const char* expected;  // empty: valid
  };
  const std::string replay = R"({"actions": [{"at": 0.3, "tap": "Start Button"}]})";
  // Each faulty case breaks a single rule, since the loop below demands exactly one problem.
  // "Level2", for example, still gets a solution for level 2, so its name is all that is left to
  // report.
  const Case cases[] = {
      {"valid", {"Level 1", "Level 2"}, {{1, replay}, {2, replay}}, ""},
      {"gap",
       {"Level 1", "Level 3"},
       {{1, replay}, {3, replay}},
       "project.json: /scenes/2: 'Level 3' follows 'Level 1': the levels are numbered 1, 2, 3... without a gap"},
      {"not from 1",
       {"Level 2", "Level 3"},
       {{2, replay}, {3, replay}},
       "project.json: /scenes/1: 'Level 2' is the first level: the levels are numbered from 1"},
      {"misnamed",
       {"Level 1", "Level2"},
       {{1, replay}, {2, replay}},
       "project.json: /scenes/2: 'Level2' is to be named 'Level 2': the roadmap opens a level by that name"},
      {"no solution",
       {"Level 1", "Level 2"},
       {{1, replay}},
       "project.json: /scenes/2: 'Level 2' has no stored solution solutions/level2.json"},
      {"not a replay",
       {"Level 1"},
       {{1, "[1, 2]"}},
       "solutions/level1.json: a stored solution is a replay input: an object with an \"actions\" list"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to failures inside this pass of the loop, which would otherwise all
    // point to the same lines.
    SCOPED_TRACE(c.name);
    auto dir = std::filesystem::temp_directory_path() / ("bankshot-levels-" + std::to_string(::getpid()));
    // The cases share one folder name within the process, so each starts by clearing it; levels or
    // solutions of an earlier case would change the result.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(test::FixtureContent(), dir, std::filesystem::copy_options::recursive);
    EditJson(dir / "project.json", [&](nlohmann::json& project) {
      for (const std::string& level : c.levels) {
        project["scenes"].push_back(level);
        // A level scene without a map is a problem of its own, so each level gets one, along with
        // an object tagged Player. That leaves the case's own fault as the one thing to report.
        std::ofstream(dir / "scenes" / (level + ".scene.json"))
            << R"({"map": "levels/sample.tmj", "objects": [{"name": "Hero", "tag": "Player"}]})";
      }
    });
    // An ofstream does not create folders, and create_directories accepts one that already exists.
    std::filesystem::create_directories(dir / "solutions");
    for (const auto& [n, text] : c.solutions)
      std::ofstream(dir / "solutions" / ("level" + std::to_string(n) + ".json")) << text;
    Validated v = Validate(dir);
    std::filesystem::remove_all(dir);
    // Tests the first character: an empty string starts with its terminator, which is zero, and so
    // marks a case that must be valid.
    if (*c.expected) {
      EXPECT_EQ(v.status, 1);
      EXPECT_NE(v.output.find(c.expected), std::string::npos) << v.output;
      // The singular matters: "11 problems in" does not contain "1 problem in", so any follow-up
      // problem fails the case.
      EXPECT_NE(v.output.find("1 problem in"), std::string::npos) << v.output;
    } else {
      EXPECT_EQ(v.status, 0) << v.output;
    }
  }
}

// Takes registration and the settings reset from ValidateTest and adds GetParam, which hands each
// test one row of the table.
class ValidateBreakage : public ValidateTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(ValidateBreakage, IsReported) {
  // The process in the name: the plain and the sanitized tests may run this case side by side.
  auto dir = std::filesystem::temp_directory_path() /
             ("bankshot-validate-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Starts from the game's own content, which TheGamesContentIsValid expects to pass, so a status
  // of 1 here is put down to the edit.
  std::filesystem::copy(BANKSHOT_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
  GetParam().apply(dir);
  Validated v = Validate(dir);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(v.status, 1) << v.output;
  // Looks for the one message and does not count problems, so an edit may cause others as well.
  EXPECT_NE(v.output.find(GetParam().expected), std::string::npos) << v.output;
}

// Each row holds a test name, an edit of the copied content and the text that the report must then
// contain. The rows do not depend on each other, because IsReported makes a new copy for each.
const Breakage kBreakages[] = {
    {"LevelWithoutEnemies",
     [](const auto& content) {
       // The layer stays and just its objects go, so the message has to be about missing enemies
       // and not about a missing layer.
       EditJson(content / "levels/level_1.tmj",
                [](auto& map) { (*Layer(map["layers"], "AllEnemy"))["objects"] = nlohmann::json::array(); });
     },
     "levels/level_1.tmj: AllEnemy: the level has no enemies, so it can never be won"},
    {"MapOfNegativeWidth",
     [](const auto& content) { EditJson(content / "levels/level_2.tmj", [](auto& map) { map["width"] = -18; }); },
     "levels/level_2.tmj: /width: must not be negative, found -18"},
    {"MapOfNegativeHeight",
     [](const auto& content) { EditJson(content / "levels/level_2.tmj", [](auto& map) { map["height"] = -1; }); },
     "levels/level_2.tmj: /height: must not be negative, found -1"},
    {"TemplateNameNotAString",
     [](const auto& content) {
       EditJson(content / "levels/level_3.tmj",
                [](auto& map) { (*Layer(map["layers"], "AllEnemy"))["objects"][0]["type"] = 5; });
     },
     "/type: names the object's template: expected a string, found 5"},
    // A map names content only: no other file of the machine is opened.
    {"SpriteAboveTheContentFolder",
     [](const auto& content) {
       // The picture really exists beside the copied folder, so the sprite is refused for where it
       // lies and not because it is missing. The path counts from the map in levels: the first
       // ".." leads to the content folder and the second out of it, which is why the message shows
       // '../outside.svg'.
       std::ofstream(content.parent_path() / "outside.svg") << R"(<svg width="10" height="10"></svg>)";
       EditJson(content / "levels/level_26.tmj",
                [](auto& map) { SpriteOf(map["layers"][0]["layers"][0]["objects"][0]) = "../../outside.svg"; });
     },
     "'Left Wall'/properties/SpriteRenderer.sprite: sprite '../outside.svg' lies outside the content folder"},
    {"SpriteFromTheRoot",
     [](const auto& content) {
       // An absolute path has to be refused as well as one that climbs out with "..".
       EditJson(content / "levels/level_26.tmj",
                [](auto& map) { SpriteOf(map["layers"][0]["layers"][0]["objects"][0]) = "/etc/passwd.svg"; });
     },
     "/etc/passwd.svg' lies outside the content folder"},
    // Drawn at its own size it would take gigabytes.
    {"SvgOfHugeSize",
     [](const auto& content) {
       // At 96 pixels to the inch of 25.4 mm, 5000 mm is 5000 / 25.4 * 96 = 18897.6, which the
       // message rounds up to 18898.
       std::ofstream(content / "art/enemy_yellow.svg")
           << R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000mm" height="5000mm"><rect width="10" height="10"/></svg>)";
     },
     "art/enemy_yellow.svg: it is 18898 x 18898 pixels; a side may be at most 4096"},
    {"SvgOfAMillionPixels",
     [](const auto& content) {
       // The limit holds for each side. This picture has 10 million pixels, fewer than the 16.8
       // million of an allowed 4096 x 4096, and its height of 10 is fine, yet its width alone
       // rules it out.
       std::ofstream(content / "art/enemy_yellow.svg")
           << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000000" height="10"><rect width="10" height="10"/></svg>)";
     },
     "art/enemy_yellow.svg: it is 1000000 x 10 pixels; a side may be at most 4096"},
    // A level is its map: what would say otherwise is a problem.
    {"LevelSceneFileBesideItsMap",
     [](const auto& content) {
       // The map named here is the right one; having a scene file next to a numbered map is
       // already the problem.
       std::ofstream(content / "scenes/Level 3.scene.json") << R"({"map": "levels/level_3.tmj"})";
     },
     "scenes/Level 3.scene.json: 'Level 3' is built from its map levels/level_3.tmj: remove this scene file"},
    {"LevelListedInTheProject",
     [](const auto& content) {
       EditJson(content / "project.json", [](auto& project) { project["scenes"].push_back("Level 2"); });
     },
     "project.json: /scenes/1: 'Level 2' is played from its map levels/level_2.tmj in number order: remove it from "
     "the scenes"},
    {"TwoMapsOfOneLevel",
     [](const auto& content) {
       // The copy is the map that is kept, so the report names the original level_3.tmj as the
       // second one.
       std::filesystem::copy_file(content / "levels/level_3.tmj", content / "levels/level-3.tmj");
     },
     "levels/level_3.tmj: a second map of level 3 (the other is levels/level-3.tmj)"},
    // The level's settings, as the game declares them.
    {"BulletsNotWhole",
     [](const auto& content) {
       // 2.5 lies between 1 and 99, so the one rule it breaks is that of being whole.
       EditJson(content / "levels/level_3.tmj", [](auto& map) {
         map["properties"].push_back({{"name", "bullets"}, {"type", "float"}, {"value", 2.5}});
       });
     },
     "levels/level_3.tmj: /properties/bullets: bullets (the bullets of a round) is a whole number from 1 to 99, found "
     "2.5"},
    {"BackgroundNotThere",
     [](const auto& content) {
       // Changes the property the map already has. Its path counts from the levels folder, while
       // the message gives it from the content folder.
       EditJson(content / "levels/level_18.tmj", [](auto& map) {
         for (auto& p : map["properties"])
           if (p["name"] == "background") p["value"] = "../art/level/no_background.svg";
       });
     },
     "levels/level_18.tmj: /properties/background: background (the picture drawn behind the level): no file "
     "'art/level/no_background.svg'"},
    {"LevelWithoutPlayer",
     [](const auto& content) {
       EditJson(content / "levels/level_1.tmj",
                [](auto& map) { (*Layer(map["layers"], "Player"))["objects"] = nlohmann::json::array(); });
     },
     "levels/level_1.tmj: the level has no player (an object tagged \"Player\"), so no shot can be made"},
    // Ten thousand of them once took gigabytes to start; a thousand barrels
    // in one spot take minutes for seconds of play.
    {"MapOfTooManyObjects",
     [](const auto& content) {
       EditJson(content / "levels/level_1.tmj", [](auto& map) {
         auto& enemies = (*Layer(map["layers"], "AllEnemy"))["objects"];
         // A copy by value, because a reference to the first enemy would dangle once push_back
         // makes the array move its elements.
         const nlohmann::json enemy = enemies[0];
         // 251 copies pass the limit of 250 by themselves, however many objects the map already
         // holds.
         for (int i = 0; i < 251; ++i) {
           enemies.push_back(enemy);
           // Gives the copies distinct ids, 100000 to 100250, so that they do not repeat the id of
           // the enemy they were made from.
           enemies.back()["id"] = 100000 + i;
         }
       });
     },
     "the map has more than 250 objects"},
    {"NoSecureStoreSettings",
     [](const auto& content) { std::filesystem::remove(content / "config/secure_prefs.json"); },
     "config/secure_prefs.json: the file is missing; the secure store cannot be set up"},
    {"BrokenSecureStoreSettings",
     [](const auto& content) { std::ofstream(content / "config/secure_prefs.json") << R"({"password": "short")"; },
     "config/secure_prefs.json: not a JSON object; the secure store cannot be set up"},
};

// The last argument names each test after its row, such as
// GameContent/ValidateBreakage.IsReported/BulletsNotWhole. Without it the tests would be numbered,
// and a new row in the middle would shift the numbers after it.
INSTANTIATE_TEST_SUITE_P(GameContent, ValidateBreakage, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& test) { return std::string(test.param.name); });

}  // namespace
