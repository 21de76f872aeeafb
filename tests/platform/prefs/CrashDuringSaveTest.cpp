#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "PrefsFixture.h"

namespace bs::test {
namespace {

constexpr int kKeys = 20000;
constexpr std::size_t kBlobSize = 1 << 20;

std::string BlobOf(std::int32_t generation) { return std::string(kBlobSize, static_cast<char>('a' + generation % 26)); }

// A big store in which every value carries the generation of the save, so a
// mix of two saves shows up as keys of different generations.
void FillGeneration(const StoreApi& store, std::int32_t generation) {
  store.setInt("Generation", generation);
  for (int i = 0; i < kKeys; ++i) store.setInt("Key" + std::to_string(i), generation);
  store.setString("Blob", BlobOf(generation));
}

// The generation the store holds, checking that every value agrees with it.
std::int32_t LoadedGeneration(const StoreApi& store) {
  std::int32_t generation = store.getInt("Generation", -1);
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "Key" + std::to_string(i);
    if (store.getInt(key, -1) != generation) {
      ADD_FAILURE() << key << " is " << store.getInt(key, -1) << " in a store of generation " << generation;
      break;
    }
  }
  EXPECT_TRUE(store.getString("Blob", "") == BlobOf(generation)) << "the blob is not of generation " << generation;
  return generation;
}

class CrashDuringSave : public PrefsTest, public ::testing::WithParamInterface<const StoreApi*> {
 protected:
  const StoreApi& store() const { return *GetParam(); }

  // Temporary files beside the store: what a save in progress writes first,
  // and what a killed one leaves behind.
  static bool Temporary(const std::filesystem::path& file) {
    return file.filename().string().find(".tmp-") != std::string::npos;
  }
  int OthersBesideTheStore() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) count += Temporary(entry.path());
    return count;
  }

  void RemoveOthersBesideTheStore() const {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
      if (Temporary(entry.path())) std::filesystem::remove(entry.path());
  }

  // Until a save is visibly under way: a file beside the store, or the store
  // no longer of the size it had when the child started.
  void WaitForASave(std::uintmax_t sizeAtStart) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline) {
      if (OthersBesideTheStore() > 0 || std::filesystem::file_size(FileOf(store()), ec) != sizeAtStart) return;
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Prefs, CrashDuringSave, ::testing::Values(&kPlain, &kSecure), &StoreName);

// A child saves new generations in a loop and is killed at moments spread
// over a save; each time the store on disk must be one whole generation, not
// older than the last one read, and never broken.
TEST_P(CrashDuringSave, LeavesTheOldOrTheNewStore) {
  FillGeneration(store(), 0);
  ASSERT_TRUE(store().save());

  std::int32_t lastSeen = 0;
  int killedInsideASave = 0;
  // The last waits long enough for whole saves even under the sanitizers on
  // a loaded machine, so some save is sure to finish.
  const int killAfterSaveBeganUs[] = {0,    0,    0,    20,    50,    100,   200,    400,    800,
                                      1500, 3000, 6000, 12000, 25000, 50000, 100000, 1000000};
  for (int delay : killAfterSaveBeganUs) {
    RemoveOthersBesideTheStore();
    std::uintmax_t sizeAtStart = std::filesystem::file_size(FileOf(store()));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::int32_t generation = lastSeen + 1;; ++generation) {
        FillGeneration(store(), generation);
        if (!store().save()) _exit(1);
      }
    }
    WaitForASave(sizeAtStart);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own";
    killedInsideASave += OthersBesideTheStore() > 0;

    RestartGame();
    std::int32_t generation = LoadedGeneration(store());
    EXPECT_GE(generation, lastSeen) << "after a kill " << delay << " us into a save";
    ASSERT_EQ(log_.Count(LogLevel::Error), 0) << "after a kill " << delay << " us into a save";
    lastSeen = generation;
  }
  EXPECT_GT(lastSeen, 0) << "no save ever finished";
  EXPECT_GT(killedInsideASave, 0) << "no kill landed inside a save: nothing was tested";
  EXPECT_TRUE(AsideFiles(store()).empty());
}

// Two processes saving into one folder at once (the data folder's lock keeps
// two games apart; this is what stands behind it): every save succeeds and
// the store is always one whole save, never a mix of both.
TEST_P(CrashDuringSave, TwoWritersNeverMixTheirSaves) {
  store().hasKey("Coin");  // loaded here, so that the writers only save
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (std::int32_t generation = 1 + w; generation <= 40; generation += 2) {
        FillGeneration(store(), generation);
        if (!store().save()) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  RestartGame();
  EXPECT_GE(LoadedGeneration(store()), 1);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bs::test
