#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "PrefsFixture.h"

// The test program is linked with --wrap=fsync and --wrap=rename, so the
// store writer's calls come here first.
extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

namespace bs::test {
namespace {

std::vector<std::string>* recording = nullptr;

std::string PathOf(int fd) {
  char target[PATH_MAX];
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return n < 0 ? "fd " + std::to_string(fd) : std::string(target, static_cast<std::size_t>(n));
}

}  // namespace
}  // namespace bs::test

extern "C" int __wrap_fsync(int fd) {
  if (bs::test::recording) bs::test::recording->push_back("fsync " + bs::test::PathOf(fd));
  return __real_fsync(fd);
}

int bs::test::killAfterRenames = 0;

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (bs::test::recording) bs::test::recording->push_back(std::string("rename ") + from + " -> " + to);
  int result = __real_rename(from, to);
  if (bs::test::killAfterRenames > 0 && --bs::test::killAfterRenames == 0) ::raise(SIGKILL);
  return result;
}

namespace bs::test {
namespace {

class SaveDurability : public PrefsTest, public ::testing::WithParamInterface<const StoreApi*> {
 protected:
  void TearDown() override {
    recording = nullptr;
    PrefsTest::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Prefs, SaveDurability, ::testing::Values(&kPlain, &kSecure), &StoreName);

// A kill cannot show a missing sync, a power cut can: the new bytes must be on
// disk before the rename makes them the store, and the rename itself after.
TEST_P(SaveDurability, TheFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  const StoreApi& store = *GetParam();
  store.setInt("Coin", 7);
  std::vector<std::string> calls;
  recording = &calls;
  ASSERT_TRUE(store.save());
  recording = nullptr;

  // The store's own write; the secure store's first save also notes in the
  // install's key that it is in use, a write of its own.
  const std::string file = FileOf(store).string();
  auto rename = std::find_if(calls.begin(), calls.end(), [&file](const std::string& call) {
    return call.starts_with("rename " + file + ".tmp") && call.ends_with(" -> " + file);
  });
  ASSERT_TRUE(rename != calls.begin() && rename != calls.end() && rename + 1 != calls.end())
      << ::testing::PrintToString(calls);
  const std::filesystem::path temp = rename->substr(7, rename->find(" -> ") - 7);
  const std::filesystem::path folder = std::filesystem::canonical(dataDir_);
  EXPECT_EQ(*(rename - 1), "fsync " + (folder / temp.filename()).string());
  EXPECT_EQ(*(rename + 1), "fsync " + folder.string());
}

}  // namespace
}  // namespace bs::test
