// Holds the folder rule of the README's layout section by reading every
// header and source: the engine never includes the game; the game's folders
// stand in one order, round at the bottom, and a file includes only its own
// folder, shared/, the engine and the folders below its own; a game header
// includes only its own folder, shared/ and the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. A folder talks to those below it by calls and to those above
// it by broadcast events; the composition root (src/ itself) is above them all.
const std::vector<std::string> kLayers = {"round", "frontend", "player", "services", "enemies",
                                          "props", "startup",  "replay", "solver"};

// Includes against the order that are still there, each with what it is for:
// an upward call, or a type a scene search needs whole (an injection method
// needs only a declaration). Nothing may be added here.
const std::map<std::pair<std::string, std::string>, std::string> kKnownUpward = {
    {{"round/GameManager.cpp", "player/AimingLine.h"}, "shows and hides the aim line"},
    {{"round/GameManager.cpp", "player/PlayerBullet.h"}, "places the double kill's callout where the bullet is"},
    {{"round/GameManager.cpp", "props/SimpleBarrel.h"}, "waits for a barrel still moving, pulses on a wasted one"},
    {{"round/GameManager.cpp", "services/AdmobInterstitial.h"}, "the advertisement rule shows the ads"},
    {{"round/GameManager.cpp", "services/AdmobOpenApp.h"}, "the advertisement rule shows the ads"},
    {{"round/GameManager.cpp", "services/AdmobRewardedVideo.h"}, "the advertisement rule shows the ads"},
    {{"round/UIManager.cpp", "player/PlayerInput.h"}, "stops the shots when the bullets run out"},
};

struct Include {
  fs::path file;  // relative to src/
  int line = 0;
  std::string target;  // as written between the quotes
};

std::vector<Include> QuotedIncludes(const fs::path& root) {
  // Anchored to the start of the line, so an include behind `//` does not match, and neither does
  // one in angle brackets. The raw string needs its own delimiter because the pattern contains
  // `)"`.
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      // The path is stored relative to the root, so its first part is the folder that the rule is
      // about.
      if (std::regex_search(text, m, include)) found.push_back({fs::relative(entry.path(), root), n, m[1]});
    }
  }
  return found;
}

// A file directly in src/, or an include written without a folder, gives an empty string.
std::string TopFolder(const fs::path& p) { return p.has_parent_path() ? p.begin()->string() : std::string(); }

// The folder's place in the order; -1 for what is not a game folder.
int Layer(const std::string& folder) {
  auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// What is wrong with one include, or empty when the rule allows it.
std::string Violation(const Include& inc) {
  const std::string from = TopFolder(inc.file);
  const std::string to = TopFolder(fs::path(inc.target));
  const bool header = inc.file.extension() == ".h";
  if (from == "platform") {
    if (to != "platform") return "the engine includes game code";
    return {};
  }
  if (inc.target == "GameInstaller.h" && !from.empty()) return "only the composition root and tests include it";
  if (to == from || to == "platform") return {};
  if (from == "shared") return to == "shared" ? std::string() : "a shared file includes only shared/ and platform/";
  if (from.empty() || to == "shared") return {};  // the composition root is above every folder
  if (header) return "a header of " + from + "/ includes only " + from + "/, shared/ and platform/";
  if (to.empty()) return "only the composition root includes the root's files";
  if (Layer(to) > Layer(from))
    return from + "/ is below " + to + "/: tell it by a broadcast event, or move the code down";
  return {};
}

bool Known(const Include& inc) { return kKnownUpward.count({inc.file.generic_string(), inc.target}) > 0; }

TEST(IncludeRuleTest, EveryFolderHasItsPlace) {
  for (const auto& entry : fs::directory_iterator(BANKSHOT_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name == "platform" || name == "shared") continue;
    EXPECT_GE(Layer(name), 0) << "src/" << name << "/ has no place in the folder order";
  }
}

TEST(IncludeRuleTest, EveryIncludeKeepsTheFolderRule) {
  const auto includes = QuotedIncludes(BANKSHOT_SOURCE_DIR);
  ASSERT_GT(includes.size(), 100u) << "the sources were not found";
  std::set<std::pair<std::string, std::string>> seen;
  for (const Include& inc : includes) {
    const std::string why = Violation(inc);
    if (why.empty()) continue;
    if (Known(inc)) {
      seen.insert({inc.file.generic_string(), inc.target});
      continue;
    }
    ADD_FAILURE() << "src/" << inc.file.string() << ":" << inc.line << ": includes \"" << inc.target << "\": " << why;
  }
  for (const auto& [include, what] : kKnownUpward)
    EXPECT_TRUE(seen.count(include)) << include.first << " -> " << include.second
                                     << " keeps the rule now (or is gone): take it off the list";
}

TEST(IncludeRuleTest, TheRuleRefusesWhatItShould) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  for (Case c :
       {Case{"platform/core/Scene.cpp", "round/GameManager.h", false},
        Case{"platform/core/Scene.h", "platform/core/Object.h", true},
        Case{"enemies/EnemyBase.h", "player/PlayerBullet.h", false},
        Case{"enemies/EnemyBase.h", "shared/CharacterBase.h", true},
        Case{"enemies/EnemyBase.cpp", "player/PlayerBullet.h", true},
        Case{"enemies/EnemyBase.cpp", "round/EnemyManager.h", true},
        Case{"round/EnemyManager.cpp", "enemies/EnemyBase.h", false},
        Case{"round/Round.cpp", "player/PlayerBullet.h", false},
        Case{"frontend/MenuUIManager.cpp", "player/PlayerInput.h", false},
        Case{"props/Boulder.cpp", "round/Round.h", true}, Case{"round/RoundComponents.cpp", "GameComponents.h", false},
        Case{"round/GameManager.cpp", "shared/IAnalytics.h", true},
        Case{"shared/Level.h", "round/LevelManager.h", false},
        Case{"shared/CharacterBase.cpp", "player/PlayerBase.h", false},
        Case{"round/GameManager.cpp", "GameInstaller.h", false}, Case{"GameInstaller.cpp", "round/GameManager.h", true},
        Case{"GameComponents.cpp", "props/PropComponents.h", true}}) {
    EXPECT_EQ(Violation({c.file, 1, c.target}).empty(), c.allowed) << c.file << " -> " << c.target;
  }
}

}  // namespace
