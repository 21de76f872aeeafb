#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"

namespace bs::test {

// When above 0, the process kills itself right after that many more renames
// (the test program wraps rename), as a crash at that moment of a save would.
extern int killAfterRenames;

// 22 characters, and the salt 19, the lengths the config loader insists on, so the same values
// serve in config files.
inline constexpr std::string_view kPassword = "test-password-22-chars";
inline constexpr std::string_view kOtherPassword = "other-password-22chars";
inline constexpr std::string_view kSalt = "test-salt-19-chars!";

// One store seen through its static calls, so that a case can run on either.
struct StoreApi {
  // Ends up as the last part of a test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  const char* fileName;
  // A call through a pointer cannot use the function's default arguments, so cases must pass the
  // fallback value themselves.
  std::int32_t (*getInt)(std::string_view, std::int32_t);
  void (*setInt)(std::string_view, std::int32_t);
  std::string (*getString)(std::string_view, std::string_view);
  void (*setString)(std::string_view, std::string_view);
  bool (*hasKey)(std::string_view);
  bool (*save)();
};

inline const StoreApi kPlain{"PlainPrefs",           PlainPrefs::kFileName,  &PlainPrefs::GetInt, &PlainPrefs::SetInt,
                             &PlainPrefs::GetString, &PlainPrefs::SetString, &PlainPrefs::HasKey, &PlainPrefs::Save};
inline const StoreApi kSecure{"SecurePrefs",        SecurePrefs::kFileName,  &SecurePrefs::GetInt,
                              &SecurePrefs::SetInt, &SecurePrefs::GetString, &SecurePrefs::SetString,
                              &SecurePrefs::HasKey, &SecurePrefs::Save};

// Found by GoogleTest through the argument's namespace; without it a failure would print the
// pointer's address.
inline void PrintTo(const StoreApi* store, std::ostream* os) { *os << store->name; }
inline std::string StoreName(const ::testing::TestParamInfo<const StoreApi*>& test) { return test.param->name; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents but creates no folders, so the parent must exist first.
inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A run of the game over its own, initially missing, data directory, with the
// secure store set up as the game would.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "bs-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    dataDir_ = root_ / "data";
    Paths::SetDataDir(dataDir_);
    RestartGame();
  }

  void TearDown() override {
    // Checked here so that every case built on this fixture also proves its log free of the test
    // secrets.
    EXPECT_FALSE(log_.Contains(kPassword)) << "the password reached the log";
    EXPECT_FALSE(log_.Contains(kSalt)) << "the salt reached the log";
    PlainPrefs::Restart();
    SecurePrefs::Restart();
    Paths::SetDataDir({});
    std::filesystem::remove_all(root_);
  }

  // A new run over the same data directory: nothing held in memory survives.
  void RestartGame(std::string_view password = kPassword) {
    PlainPrefs::Restart();
    SecurePrefs::Restart();
    ASSERT_TRUE(SecurePrefs::Setup(password, kSalt));
  }

  std::filesystem::path FileOf(const StoreApi& store) const { return dataDir_ / store.fileName; }

  // Files the store's broken files were moved to.
  std::vector<std::filesystem::path> AsideFiles(const StoreApi& store) const {
    std::vector<std::filesystem::path> found;
    // directory_iterator throws on a missing directory, and the data directory is not there until
    // something creates it.
    if (!std::filesystem::exists(dataDir_)) return found;
    std::string prefix = std::string(store.fileName) + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
  }

  // Holds the test's own files too, such as configs and link targets, outside the data directory.
  std::filesystem::path root_;
  std::filesystem::path dataDir_;
  LogCapture log_;
};

}  // namespace bs::test
