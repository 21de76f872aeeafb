#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

// A content folder for the real program that plays the game's own content,
// with its maps and Tiled templates copied so that a test may rewrite them:
// every other entry links to the game's content.
class DesignerContent {
 public:
  explicit DesignerContent(const std::filesystem::path& folder) : path_(folder / "content") {
    namespace fs = std::filesystem;
    const fs::path real = BANKSHOT_CONTENT_DIR;
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const auto& entry : fs::directory_iterator(real)) {
      const fs::path name = entry.path().filename();
      if (name == "levels" || name == "tiled")
        fs::copy(entry.path(), path_ / name, fs::copy_options::recursive);
      else
        fs::create_symlink(entry.path(), path_ / name);
    }
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // As an editor saves: a new file renamed over the old one.
  static void Save(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file;
    temp += ".saving";
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, file);
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace test
