/*
 * Checks who may use a data folder when two runs want it, and what becomes of temporary ones. The
 * fixture points bs::Paths at a saves folder under a fresh root; a DataFolder then claims it or
 * moves Paths to another folder, until it goes out of scope. A DataDirLock held by a test plays
 * the other running game, and the log capture shows what was reported.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/app/DataFolder.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

struct DataFolderTest : ::testing::Test {
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, and root is taken from it
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "bs-datafolder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    saves = root / "saves";
    bs::Paths::SetDataDir(saves);
  }
  void TearDown() override {
    // The override is process-wide, so it is dropped before its folder is deleted.
    bs::Paths::SetDataDir({});
    fs::remove_all(root);
  }

  fs::path root, saves;
  bs::LogCapture log;
};

TEST_F(DataFolderTest, ARunHoldsItsFolderUntilItEnds) {
  {
    bs::DataFolder run;
    ASSERT_TRUE(run.Claim(false));
    EXPECT_EQ(bs::Paths::DataDir(), saves);
    EXPECT_EQ(bs::DataDirLock(saves).status(), bs::DataDirLock::Status::InUse);
  }
  EXPECT_EQ(bs::DataDirLock(saves).status(), bs::DataDirLock::Status::Held);
  EXPECT_EQ(log.Count(bs::LogLevel::Error) + log.Count(bs::LogLevel::Warning), 0);
}

TEST_F(DataFolderTest, WhileAnotherGameHoldsItTheWindowGameIsRefused) {
  // Declared before run, so it is destroyed after it and the folder stays taken throughout.
  bs::DataDirLock other(saves);
  bs::DataFolder run;
  EXPECT_FALSE(run.Claim(false));
  ASSERT_EQ(log.Count(bs::LogLevel::Error), 1);
  EXPECT_NE(log.entries().front().text.find("in use by another running game"), std::string::npos);
}

TEST_F(DataFolderTest, WhileAnotherGameHoldsItAHeadlessRunPlaysOnACopyOfTheStores) {
  fs::create_directories(saves);
  std::ofstream(saves / "prefs.json") << R"({"Coin": 3})";
  std::ofstream(saves / "analytics.jsonl") << "{}\n";
  bs::DataDirLock other(saves);
  fs::path copy;
  {
    bs::DataFolder run;
    ASSERT_TRUE(run.Claim(true));
    copy = bs::Paths::DataDir();
    EXPECT_NE(copy, saves);
    EXPECT_TRUE(fs::exists(copy / "prefs.json"));
    EXPECT_FALSE(fs::exists(copy / "analytics.jsonl"));  // written, never read
    // Changes the copy, so that the read below proves the player's file still says 3, not 99.
    std::ofstream(copy / "prefs.json") << R"({"Coin": 99})";
  }
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(bs::Paths::DataDir(), saves);
  std::ifstream in(saves / "prefs.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"Coin": 3})");
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1);
}

// Made new each time, so nothing can be waiting in it, and only for this user.
TEST_F(DataFolderTest, AScratchFolderIsNewPrivateAndGoesWithTheRun) {
  fs::path first, second;
  {
    bs::DataFolder a, b;
    ASSERT_TRUE(a.UseScratch());
    first = bs::Paths::DataDir();
    ASSERT_TRUE(b.UseScratch());
    second = bs::Paths::DataDir();
    EXPECT_NE(first, second);
    for (const fs::path& dir : {first, second}) {
      // lstat does not follow links, so a symbolic link to a folder would fail the S_ISDIR check.
      struct stat st {};
      ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_TRUE(fs::is_empty(dir));
    }
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

}  // namespace
