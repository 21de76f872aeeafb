#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "PrefsFixture.h"

namespace bs::test {
namespace {

constexpr int kKeys = 20000;

// A big store in which every value carries the generation of the save, so a
// mix of two saves shows up as keys of different generations.
void FillGeneration(const StoreApi& store, std::int32_t generation) {
  store.setInt("Generation", generation);
  for (int i = 0; i < kKeys; ++i) store.setInt("Key" + std::to_string(i), generation);
  store.setString("Blob", std::string(1000, static_cast<char>('a' + generation % 26)));
}

// The generation the store holds, checking that every value agrees with it.
std::int32_t LoadedGeneration(const StoreApi& store) {
  std::int32_t generation = store.getInt("Generation", -1);
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "Key" + std::to_string(i);
    EXPECT_EQ(store.getInt(key, -1), generation) << key;
    if (store.getInt(key, -1) != generation) break;
  }
  EXPECT_EQ(store.getString("Blob", ""), std::string(1000, static_cast<char>('a' + generation % 26)));
  return generation;
}

class CrashDuringSave : public PrefsTest, public ::testing::WithParamInterface<const StoreApi*> {
 protected:
  const StoreApi& store() const { return *GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Prefs, CrashDuringSave, ::testing::Values(&kPlain, &kSecure),
                         [](const auto& info) { return std::string(info.param->name); });

// A child saves new generations in a loop and is killed at several moments;
// each time the store on disk must be one whole generation, never older than
// the last one read and never broken.
TEST_P(CrashDuringSave, LeavesTheOldOrTheNewStore) {
  FillGeneration(store(), 0);
  ASSERT_TRUE(store().save());

  std::int32_t lastSeen = 0;
  const int killAfterMs[] = {0, 1, 2, 4, 7, 11, 16, 25, 40, 60};
  for (int delay : killAfterMs) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::int32_t generation = lastSeen + 1;; ++generation) {
        FillGeneration(store(), generation);
        if (!store().save()) _exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own";

    RestartGame();
    std::int32_t generation = LoadedGeneration(store());
    EXPECT_GE(generation, lastSeen) << "after a kill at " << delay << " ms";
    lastSeen = generation;
    ASSERT_EQ(log_.Count(LogLevel::Error), 0) << "after a kill at " << delay << " ms";
  }
  EXPECT_TRUE(AsideFiles(store()).empty());
  EXPECT_GT(lastSeen, 0) << "no save ever finished: the kills came too early to test anything";
}

}  // namespace
}  // namespace bs::test
