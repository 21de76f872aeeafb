/*
 * Checks that a device id is made once, kept in a file and read back the same on later loads.
 * Whatever stands in the file's place, be it malformed text, a FIFO or a link to a device, is set
 * aside, reported and replaced by a new id that lasts. If nothing can be stored, a well-formed id
 * is still returned, with an error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/DeviceId.h"

namespace {

namespace fs = std::filesystem;

// The process id in the path keeps test processes running side by side apart. The folder itself is
// not created here, since the first test needs it missing; file is built from dir and must follow
// it.
struct DeviceIdTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("bs-device-" + std::to_string(::getpid())) / "data";
  fs::path file = dir / bs::DeviceId::kFileName;
  ~DeviceIdTest() override { fs::remove_all(dir.parent_path()); }
};

TEST_F(DeviceIdTest, MadeOnceAndTheSameOnTheNextLoad) {
  bs::LogCapture log;
  std::string first = bs::DeviceId::LoadOrCreate(dir);  // the folder does not exist yet
  EXPECT_TRUE(bs::DeviceId::IsWellFormed(first)) << first;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(bs::DeviceId::LoadOrCreate(dir), first);
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);
  EXPECT_NE(bs::DeviceId::Generate(), bs::DeviceId::Generate());
}

TEST_F(DeviceIdTest, ACorruptFileIsSetAsideAndReplaced) {
  // An empty file, one too short, 32 characters with capitals among them, and 33 characters, one
  // too many.
  const char* corrupt[] = {"", "xyz", "0123456789abcdef0123456789ABCDEF", "0123456789abcdef0123456789abcdef0"};
  for (const char* content : corrupt) {
    fs::create_directories(dir);
    // Opening truncates, so this also overwrites the good id that the pass before left behind.
    std::ofstream(file) << content;
    bs::LogCapture log;
    std::string id = bs::DeviceId::LoadOrCreate(dir);
    EXPECT_TRUE(bs::DeviceId::IsWellFormed(id)) << content;
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "unreadable")) << content;
    std::ifstream aside(fs::path(file) += ".corrupt");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, content);
    EXPECT_EQ(bs::DeviceId::LoadOrCreate(dir), id) << "the new id is kept";
  }
}

// Neither waited on (a FIFO) nor read without end (a link to a device).
TEST_F(DeviceIdTest, ASpecialFileInItsPlaceIsSetAsideUnread) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "a FIFO" : "a link to /dev/zero");
    // Clears the file kept by the pass before, as mkfifo and create_symlink both fail when the
    // name is taken.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (kind == 0)
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/zero", file);
    bs::LogCapture log;
    std::string id = bs::DeviceId::LoadOrCreate(dir);
    EXPECT_TRUE(bs::DeviceId::IsWellFormed(id)) << id.size();
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "unreadable"));
    EXPECT_EQ(bs::DeviceId::LoadOrCreate(dir), id) << "the new id is kept";
  }
}

TEST_F(DeviceIdTest, AFolderThatCannotBeWrittenStillGivesAnId) {
  fs::create_directories(dir.parent_path());
  // A plain file under the folder's name stops the folder from being made, even for a user whom
  // permission bits would not hold back.
  std::ofstream(dir) << "a file where the folder should be";
  bs::LogCapture log;
  EXPECT_TRUE(bs::DeviceId::IsWellFormed(bs::DeviceId::LoadOrCreate(dir)));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "cannot be kept"));
}

}  // namespace
