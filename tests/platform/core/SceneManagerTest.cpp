/*
 * Checks how bs::SceneManager finds, loads and replaces scenes, at once or asynchronously, and how
 * it refuses bad requests. The fixture registers three scenes whose builders count their runs and
 * add one Recorder each, so the journal shows which scene woke or went and in what order.
 * LoadScene and LoadSceneAsync only place a request that a later RunFrame carries out, while
 * LoadNow acts within the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "support/Recorder.h"

namespace {

struct SceneManagerTest : ::testing::Test {
  // Outlives the engine, whose teardown can still make recorders write to it.
  std::vector<std::string> journal;
  bs::Engine engine;
  int builds = 0;

  void SetUp() override {
    // The order of registration gives the build indexes: Loading is 0, Level 1 is 1 and Level 2 is
    // 2.
    for (std::string name : {"Loading", "Level 1", "Level 2"}) {
      // The name is captured by value, because the builder runs long after the loop variable has
      // gone.
      engine.scenes().AddScene(name, [this, name](bs::Scene& scene, std::string&) {
        ++builds;
        scene.CreateObject(name + " root").AddComponent<test::Recorder>(journal, name);
        return true;
      });
    }
  }
};

TEST_F(SceneManagerTest, BuildListAnswersNamesAndIndexes) {
  EXPECT_EQ(bs::SceneManager::sceneCountInBuildSettings(), 3);
  EXPECT_EQ(bs::SceneManager::BuildIndexOf("Level 2"), 2);
  EXPECT_EQ(bs::SceneManager::SceneNameByBuildIndex(1), "Level 1");
  // Three scenes end at index 2, so 3 is the first index without a name.
  EXPECT_EQ(bs::SceneManager::SceneNameByBuildIndex(3), "");
}

TEST_F(SceneManagerTest, SynchronousLoadTakesEffectAfterTheCurrentFrame) {
  struct Loader : bs::Component {
    std::string seenAfterRequest;
    void Update() override {
      // Filled by the first Update, so the load is requested only once.
      if (!seenAfterRequest.empty()) return;
      bs::SceneManager::LoadScene(2);
      seenAfterRequest = bs::SceneManager::GetActiveScene().name();
    }
  };
  auto& loader = engine.scenes().active().CreateObject("loader").AddComponent<Loader>();
  bs::Ref<Loader> ref = &loader;
  engine.RunFrame(1 / 60.f);
  engine.RunFrame(1 / 60.f);
  EXPECT_FALSE(ref);  // the old scene went with its objects
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 2");
  EXPECT_EQ(bs::SceneManager::GetActiveScene().buildIndex(), 2);
  EXPECT_NE(bs::GameObject::Find("Level 2 root"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = bs::SceneManager::LoadSceneAsync("Level 1");
  // Has to be cleared before the first frame, or the load could go through.
  op->allowSceneActivation = false;
  float last = -1;
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame(1 / 60.f);
    // Progress may stand still but never fall; last starts at -1 so that the first reading passes.
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Untitled");
  // While activation is held back, not even the builder has run.
  EXPECT_EQ(builds, 0);

  op->allowSceneActivation = true;
  engine.RunFrame(1 / 60.f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 1");
}

TEST_F(SceneManagerTest, LoadingDiscardsThePreviousSceneWithItsHooks) {
  engine.scenes().LoadNow("Level 1");
  engine.RunFrame(1 / 60.f);
  journal.clear();
  bs::SceneManager::LoadScene("Level 2");
  engine.RunFrame(1 / 60.f);
  // The old scene is torn down completely before the new one wakes, and the new one does not get
  // its Start within that frame.
  EXPECT_THAT(journal,
              ::testing::ElementsAre("Level 1.OnDisable", "Level 1.OnDestroy", "Level 2.Awake", "Level 2.OnEnable"));
}

TEST_F(SceneManagerTest, BadRequestsAreErrorsAndKeepTheScene) {
  engine.scenes().LoadNow("Level 1");
  // Fails after it has already created an object, so a half-built scene has to be discarded.
  engine.scenes().AddScene("Broken", [this](bs::Scene& scene, std::string& error) {
    scene.CreateObject("half built").AddComponent<test::Recorder>(journal, "half built");
    error = "the map is missing";
    return false;
  });
  bs::LogCapture log;
  bs::SceneManager::LoadScene("Nowhere");
  // With Broken added there are four scenes, 0 to 3, so 17 is out of range.
  bs::SceneManager::LoadScene(17);
  EXPECT_FALSE(engine.scenes().LoadNow("Broken"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "Nowhere"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "17"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "the map is missing"));
  // Gives a wrongly queued request the chance to take effect before the scene is checked.
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 1");
  // The half-built scene woke nothing.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "half built.Awake"), 0);
}

TEST_F(SceneManagerTest, AnAsyncLoadThatCannotHappenIsDoneAndFailedNeverLoaded) {
  engine.scenes().LoadNow("Level 1");
  engine.scenes().AddScene("Broken", [](bs::Scene&, std::string& error) {
    error = "the map is missing";
    return false;
  });
  bs::LogCapture log;
  // The number of scenes is also the first index past the last one.
  auto pastTheEnd = bs::SceneManager::LoadSceneAsync(bs::SceneManager::sceneCountInBuildSettings());
  auto unknown = bs::SceneManager::LoadSceneAsync("Nowhere");
  for (const auto& op : {pastTheEnd, unknown}) {
    // Known to be impossible from the start, these are done without a single frame. A waiting loop
    // ends, and failed() tells the outcome.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->progress(), 0.0f);
  }
  auto broken = bs::SceneManager::LoadSceneAsync("Broken");  // fails only when it is built
  // The limit of 6 frames turns a load that never finishes into a failed expectation, not an
  // endless loop.
  for (int i = 0; i < 6 && !broken->isDone(); ++i) engine.RunFrame(1 / 60.f);
  EXPECT_TRUE(broken->isDone());
  EXPECT_TRUE(broken->failed());
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 1");

  // A failed load must not block the next one.
  auto good = bs::SceneManager::LoadSceneAsync("Level 2");
  for (int i = 0; i < 6 && !good->isDone(); ++i) engine.RunFrame(1 / 60.f);
  EXPECT_FALSE(good->failed());
}

}  // namespace
