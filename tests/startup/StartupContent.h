#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace test {

// A content folder for the real program that plays the game's own content
// but asks its update check of a test server: every entry links to the
// game's content, except config/version_check.json, which is written here.
class StartupContent {
 public:
  StartupContent(const std::filesystem::path& folder, const std::string& serverUrl, const std::filesystem::path& caFile,
                 int currentVersion = 1)
      : path_(folder / "content") {
    namespace fs = std::filesystem;
    const fs::path real = BANKSHOT_CONTENT_DIR;
    fs::remove_all(path_);
    fs::create_directories(path_ / "config");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "config")
        fs::create_directory_symlink(entry.path(), path_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "config"))
      if (entry.path().filename() != "version_check.json")
        fs::create_symlink(entry.path(), path_ / "config" / entry.path().filename());
    std::ofstream(path_ / "config" / "version_check.json")
        << R"({"serverUrl": ")" << serverUrl << R"(", "market": 0, "currentVersion": )" << currentVersion
        << R"(, "caFile": ")" << caFile.string() << R"(", "connectTimeoutSeconds": 2, "timeoutSeconds": 2})";
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
