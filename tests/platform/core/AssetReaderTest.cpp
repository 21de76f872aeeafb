/*
 * Checks AssetReader against real files on disk: reading them whole, opening one as an SDL stream,
 * testing for existence and listing folders. The fixture lays out a scratch folder before each
 * test, with config/a.json, empty.txt and an empty folder, and removes it afterwards, so no test
 * sees another's files. A failure is expected as an empty or null result plus a reason in the
 * error string, and the tests compare that reason exactly.
 */
#include <SDL_rwops.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetReader.h"
#include "platform/core/Paths.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, so that each case knows what is in it.
class AssetReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto dir = bs::Paths::MakeScratchDir("bankshot-assets-", error);
    ASSERT_TRUE(dir) << error;
    dir_ = *dir;
    fs::create_directories(dir_ / "config");
    fs::create_directories(dir_ / "folder");
    ASSERT_TRUE(bs::Paths::WriteFile(dir_ / "config" / "a.json", "{\"x\": 1}", false, error)) << error;
    ASSERT_TRUE(bs::Paths::WriteFile(dir_ / "empty.txt", "", false, error)) << error;
  }
  // GoogleTest calls this even when SetUp failed, and dir_ may then still be empty. The error_code
  // overload keeps a failed removal from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(AssetReaderTest, ReadsWholeFilesAndSaysWhyItCannot) {
  struct Case {
    const char* name;
    fs::path file;
    std::size_t maxBytes;
    const char* text;   // null when the read fails
    const char* error;  // the reason given then
  };
  // The table stores only paths, so the FIFO and the link can be made after it, provided that
  // happens before the loop. a.json holds 8 characters, which is why a limit of 3 must refuse it.
  const Case cases[] = {
      {"a whole file", dir_ / "config" / "a.json", bs::AssetReader::kMaxBytes, "{\"x\": 1}", ""},
      {"an empty file", dir_ / "empty.txt", bs::AssetReader::kMaxBytes, "", ""},
      {"a missing file", dir_ / "config" / "none.json", bs::AssetReader::kMaxBytes, nullptr, "the file does not exist"},
      {"over the size limit", dir_ / "config" / "a.json", 3, nullptr, "the file is too large"},
      {"a folder", dir_ / "folder", bs::AssetReader::kMaxBytes, nullptr, "it is not a regular file"},
      // Neither waited on nor read without end.
      {"a FIFO", dir_ / "fifo", bs::AssetReader::kMaxBytes, nullptr, "it is not a regular file"},
      {"a link to a device", dir_ / "zero", bs::AssetReader::kMaxBytes, nullptr, "it is not a regular file"},
  };
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  for (const Case& c : cases) {
    std::string error;
    auto text = bs::AssetReader::Read(c.file, error, c.maxBytes);
    if (c.text) {
      // Success is tested apart from the text: an empty file must give a result that is present
      // and holds "", not a failed read.
      ASSERT_TRUE(text) << c.name << ": " << error;
      EXPECT_EQ(*text, c.text) << c.name;
    } else {
      EXPECT_FALSE(text) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
}

TEST_F(AssetReaderTest, OpensAStreamForADecoder) {
  std::string error;
  SDL_RWops* rw = bs::AssetReader::Open(dir_ / "config" / "a.json", error);
  ASSERT_NE(rw, nullptr) << error;
  char first = 0;
  EXPECT_EQ(SDL_RWread(rw, &first, 1, 1), 1u);
  EXPECT_EQ(first, '{');
  SDL_RWclose(rw);
  EXPECT_EQ(bs::AssetReader::Open(dir_ / "nowhere.png", error), nullptr);
  EXPECT_EQ(error, "the file does not exist");
  EXPECT_TRUE(bs::AssetReader::Exists(dir_ / "empty.txt"));
  EXPECT_FALSE(bs::AssetReader::Exists(dir_ / "folder"));
  EXPECT_FALSE(bs::AssetReader::Exists(dir_ / "nowhere.png"));
}

TEST_F(AssetReaderTest, ListsAFolderSortedAndBelowItOnlyWhenAsked) {
  std::string error;
  const auto top = bs::AssetReader::List(dir_, false, error);
  ASSERT_TRUE(top) << error;
  EXPECT_EQ(*top, std::vector<fs::path>{dir_ / "empty.txt"});  // folders are not files
  const auto all = bs::AssetReader::List(dir_, true, error);
  ASSERT_TRUE(all) << error;
  // The order is by path, so config/a.json comes before empty.txt; the empty folder adds no entry.
  EXPECT_EQ(*all, (std::vector<fs::path>{dir_ / "config" / "a.json", dir_ / "empty.txt"}));
  EXPECT_FALSE(bs::AssetReader::List(dir_ / "none", true, error));
  EXPECT_EQ(error, bs::AssetReader::kNoFolder);
  // A file given in place of a folder gets the same reason as a folder that is missing.
  EXPECT_FALSE(bs::AssetReader::List(dir_ / "empty.txt", false, error));
  EXPECT_EQ(error, bs::AssetReader::kNoFolder);
}

}  // namespace
