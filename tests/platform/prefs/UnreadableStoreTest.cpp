#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PrefsFixture.h"
#include "platform/prefs/StoreFile.h"

namespace bs::test {
namespace {

// Puts something that cannot be read where the store's file goes, and says
// whether the case can be tried here.
using Blocker = bool (*)(const std::filesystem::path& file);

bool NoPermission(const std::filesystem::path& file) {
  WriteBytes(file, "{\"Coin\": 1234}");
  ::chmod(file.c_str(), 0);
  return ::geteuid() != 0;  // root reads it anyway
}
bool AFolder(const std::filesystem::path& file) { return std::filesystem::create_directory(file); }
bool AFifo(const std::filesystem::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }
bool ALinkToADevice(const std::filesystem::path& file) { return ::symlink("/dev/zero", file.c_str()) == 0; }
bool TooLarge(const std::filesystem::path& file) {
  WriteBytes(file, "{}");
  return ::truncate(file.c_str(), static_cast<off_t>(StoreFile::kMaxBytes) + 1) == 0;  // sparse: no disk is used
}

struct UnreadableCase {
  const char* name;
  const StoreApi* store;
  Blocker blocker;
  const char* reason;
};

void PrintTo(const UnreadableCase& test, std::ostream* os) { *os << test.store->name << " " << test.name; }

// What the path holds, to see that nothing touched it.
std::string Describe(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return "nothing";
  return std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_ino);
}

class UnreadableStore : public PrefsTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  const StoreApi& store() const { return *GetParam().store; }
  void TearDown() override {
    ::chmod(FileOf(store()).c_str(), 0600);
    PrefsTest::TearDown();
  }
};

// Coins that cannot be read now may be readable later: the file is neither
// moved aside nor written over, and the run says so.
TEST_P(UnreadableStore, IsLeftAsItIsAndNotSavedOver) {
  std::filesystem::create_directories(dataDir_);
  if (!GetParam().blocker(FileOf(store()))) GTEST_SKIP() << "cannot be set up here";
  const std::string before = Describe(FileOf(store()));
  RestartGame();

  EXPECT_EQ(store().getInt("Coin", 0), 0);
  store().setInt("Coin", 5);
  EXPECT_FALSE(store().save());
  EXPECT_FALSE(store().save());

  EXPECT_EQ(Describe(FileOf(store())), before);
  EXPECT_TRUE(AsideFiles(store()).empty());
  ASSERT_GE(log_.Count(LogLevel::Error), 1);
  const std::string& line = log_.entries().front().text;
  EXPECT_NE(line.find(FileOf(store()).string()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
  EXPECT_EQ(log_.Count(LogLevel::Error), 2) << "the refused saves are told once";
}

const UnreadableCase kCases[] = {
    {"NoPermission", &kPlain, &NoPermission, "Permission denied"},
    {"AFolder", &kPlain, &AFolder, "not a regular file"},
    {"AFifo", &kPlain, &AFifo, "not a regular file"},
    {"ALinkToADevice", &kPlain, &ALinkToADevice, "not a regular file"},
    {"TooLarge", &kPlain, &TooLarge, "larger than"},
    {"NoPermission", &kSecure, &NoPermission, "Permission denied"},
    {"AFolder", &kSecure, &AFolder, "not a regular file"},
    {"AFifo", &kSecure, &AFifo, "not a regular file"},
    {"TooLarge", &kSecure, &TooLarge, "larger than"},
};

std::string CaseName(const ::testing::TestParamInfo<UnreadableCase>& info) {
  return std::string(info.param.store->name) + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Stores, UnreadableStore, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace bs::test
