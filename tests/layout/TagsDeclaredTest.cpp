// content/project.json is the one list of tags and layers. A name the code
// compares that the list lacks never matches anything (the loader refuses it
// in content, so no object can carry it), and a listed tag no code compares
// does nothing: both are caught here by reading the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The string constants of one namespace block of src/shared/Tags.h.
Names ConstantsOf(const std::string& header, const std::string& ns) {
  std::size_t begin = header.find("namespace " + ns + " {");
  std::size_t end = header.find("}  // namespace " + ns, begin);
  EXPECT_NE(begin, std::string::npos) << "no namespace " << ns << " in Tags.h";
  if (begin == std::string::npos || end == std::string::npos) return {};
  std::string block = header.substr(begin, end - begin);
  static const std::regex constant(R"(std::string_view\s+\w+\s*=\s*"([^"]*)\")");
  Names names;
  for (std::sregex_iterator it(block.begin(), block.end(), constant), last; it != last; ++it)
    names.insert((*it)[1].str());
  return names;
}

// Tags the sources compare by a literal, not through Tags.h (the engine's camera).
Names LiteralTags() {
  static const std::regex call(R"re((?:CompareTag|SetTag|FindWithTag|FindGameObjectsWithTag)\("([^"]*)"\))re");
  Names names;
  for (const auto& entry : fs::recursive_directory_iterator(BANKSHOT_SOURCE_DIR)) {
    if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")) continue;
    std::string text = ReadText(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), call), last; it != last; ++it) names.insert((*it)[1].str());
  }
  return names;
}

struct Project {
  Names tags, layers;
};

Project ReadProject() {
  auto json = nlohmann::json::parse(ReadText(fs::path(BANKSHOT_REPO_DIR) / "content/project.json"));
  Project project;
  for (const auto& tag : json.at("tags")) project.tags.insert(tag.get<std::string>());
  for (const auto& [layer, bit] : json.at("layers").items()) project.layers.insert(layer);
  return project;
}

std::string Missing(const Names& wanted, const Names& have) {
  std::string out;
  for (const std::string& name : wanted)
    if (!have.count(name)) out += (out.empty() ? "'" : ", '") + name + "'";
  return out;
}

class TagsDeclared : public ::testing::Test {
 protected:
  std::string header = ReadText(fs::path(BANKSHOT_SOURCE_DIR) / "shared/Tags.h");
  Project project = ReadProject();
};

TEST_F(TagsDeclared, EveryTagTheCodeComparesIsDeclaredAndEveryDeclaredTagIsCompared) {
  Names code = ConstantsOf(header, "KX::Tags");
  ASSERT_FALSE(code.empty()) << "read no tag constants from Tags.h";
  Names literals = LiteralTags();
  code.insert(literals.begin(), literals.end());
  EXPECT_EQ(Missing(code, project.tags), "") << "used in the code but not in project.json's tags";
  EXPECT_EQ(Missing(project.tags, code), "")
      << "in project.json's tags but compared by no code: add it to src/shared/Tags.h where the code "
         "compares it, or drop it";
}

TEST_F(TagsDeclared, EveryLayerTheCodeNamesIsDeclared) {
  // Layers are also named by the physics' collision table, so a layer the code never names is fine.
  Names code = ConstantsOf(header, "KX::Layers");
  ASSERT_FALSE(code.empty()) << "read no layer constants from Tags.h";
  EXPECT_EQ(Missing(code, project.layers), "") << "named in Tags.h but not in project.json's layers";
}

}  // namespace
