// Holds the folder rule of the README's layout section by reading the sources:
// the engine never includes the game, and a game header includes only its
// own folder, the shared folder and the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders whose headers are held to their own folder, shared/ and platform/. The last two have
// branches of their own in Violation. A header in a game folder not listed here passes that check,
// so a new folder needs an entry.
const std::set<std::string> kGameFolders = {"round",   "player",   "enemies", "props", "frontend",
                                            "startup", "services", "replay",  "solver"};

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

// What is wrong with one include, or empty when the rule allows it.
std::string Violation(const Include& inc) {
  const std::string from = TopFolder(inc.file);
  const std::string to = TopFolder(fs::path(inc.target));
  const bool header = inc.file.extension() == ".h";
  // Binds sources as well as headers. An include without a folder is refused too, because its top
  // folder is empty.
  if (from == "platform") {
    if (to != "platform") return "the engine includes game code";
    return {};
  }
  // Stands before the exit for sources, so round/GameManager.cpp is refused as well; only files
  // directly in src/ have an empty `from`.
  if (inc.target == "GameInstaller.h" && !from.empty()) return "only the composition root and tests include it";
  if (!header) return {};  // sources may reach any game header
  if (from == "shared") {
    if (to != "shared" && to != "platform") return "a shared header includes only shared/ and platform/";
    return {};
  }
  // From enemies/, a header may not name player/ but may name shared/.
  if (kGameFolders.count(from) && to != from && to != "shared" && to != "platform")
    return "a header of " + from + "/ includes only " + from + "/, shared/ and platform/";
  return {};
}

TEST(IncludeRuleTest, EveryIncludeKeepsTheFolderRule) {
  const auto includes = QuotedIncludes(BANKSHOT_SOURCE_DIR);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_GT(includes.size(), 100u) << "the sources were not found";
  for (const Include& inc : includes) {
    const std::string why = Violation(inc);
    EXPECT_TRUE(why.empty()) << "src/" << inc.file.string() << ":" << inc.line << ": includes \"" << inc.target
                             << "\": " << why;
  }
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
        Case{"shared/Level.h", "round/LevelManager.h", false}, Case{"round/GameManager.cpp", "GameInstaller.h", false},
        Case{"GameInstaller.cpp", "round/GameManager.h", true}}) {
    // Goes straight to Violation, so the sample files need not exist and the line number is a
    // filler.
    EXPECT_EQ(Violation({c.file, 1, c.target}).empty(), c.allowed) << c.file << " -> " << c.target;
  }
}

}  // namespace
