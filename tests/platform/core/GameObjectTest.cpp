/*
 * Pins down how game objects and their components live: the order of hooks, deferred destruction,
 * activation through the hierarchy, lookup, scene loads, and tags and layers. Recorder components
 * write each hook into the fixture's journal, and the tests compare the journal with the exact
 * sequence expected. Creation and activation hooks show up at once, while Start and the updates
 * need a frame from the engine. Tags and layers are static project settings shared between tests,
 * so each test that sets them resets them at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "support/Recorder.h"

using test::Recorder;
using ::testing::ElementsAre;

namespace {

// Member order matters. The scene reference is taken from the engine, so it must come after it;
// the journal comes first and so outlives the engine and the recorders that write to it.
struct GameObjectTest : ::testing::Test {
  std::vector<std::string> journal;
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
};

TEST_F(GameObjectTest, HooksRunInLifecycleOrder) {
  auto& go = scene.CreateObject("a");
  auto& rec = go.AddComponent<Recorder>(journal, "a");
  // Update and LateUpdate reach the journal only with this set; DestroyingAComponentKeepsItsObject
  // leaves it off and sees no update entries for its frame.
  rec.logUpdates = true;
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  engine.RunFrame(1 / 60.f);
  engine.RunFrame(1 / 60.f);
  scene.Destroy(go);
  EXPECT_TRUE(go.isDestroyed());
  engine.RunFrame(1 / 60.f);  // a destroyed object lives out its frame
  // Start runs once, in the first frame before that frame's Update. Three frames give three Update
  // and LateUpdate pairs, the third after Destroy was called, and only then come OnDisable and
  // OnDestroy.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                   "a.LateUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(GameObjectTest, DestroyIsDeferredToFrameEndAndRefsGoNull) {
  auto& go = scene.CreateObject("doomed");
  bs::Ref<bs::GameObject> ref = &go;
  scene.Destroy(go);
  EXPECT_TRUE(ref);  // still there for the rest of the frame
  // Carries out the pending destruction without running a frame, so the Ref can be checked just
  // before and just after it.
  scene.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.FindObject("doomed", true), nullptr);
}

// The handle table hands a freed slot to the next object at once; only the
// generation keeps an old Ref from reaching the newcomer.
TEST_F(GameObjectTest, ARefToADestroyedObjectNeverReachesTheOneInItsSlot) {
  auto& old = scene.CreateObject("old");
  bs::Ref<bs::GameObject> oldObject = &old;
  bs::Ref<Recorder> oldRecorder = &old.AddComponent<Recorder>(journal, "old");
  // The slots have to be read now: once the flush has run, neither the old object nor its recorder
  // may be touched.
  const std::uint32_t objectSlot = old.handleIndex(), recorderSlot = oldRecorder->handleIndex();
  scene.Destroy(old);
  scene.FlushDestroyed();

  auto& fresh = scene.CreateObject("fresh");
  auto& freshRecorder = fresh.AddComponent<Recorder>(journal, "fresh");
  // If the slots were not reused, the checks below would pass without testing the generation, so
  // the test stops here instead.
  ASSERT_EQ(fresh.handleIndex(), objectSlot) << "the freed slots are meant to be reused";
  ASSERT_EQ(freshRecorder.handleIndex(), recorderSlot);

  EXPECT_FALSE(oldObject);
  EXPECT_EQ(oldObject.get(), nullptr);
  EXPECT_FALSE(oldObject.Is(&fresh));
  EXPECT_FALSE(oldObject == bs::Ref<bs::GameObject>(&fresh));
  EXPECT_EQ(oldRecorder.get(), nullptr);
  EXPECT_FALSE(oldRecorder.Is(&freshRecorder));
  // The same slot does resolve through a Ref made from the newcomer, so it is the old generation
  // that is turned away and not the slot.
  EXPECT_EQ(bs::Ref<Recorder>(&freshRecorder).get(), &freshRecorder);
}

TEST_F(GameObjectTest, ActivationPropagatesThroughTheHierarchy) {
  auto& parent = scene.CreateObject("parent");
  auto& child = scene.CreateObject("child", &parent.transform());
  auto& grandchild = scene.CreateObject("grandchild", &child.transform());
  child.AddComponent<Recorder>(journal, "child");
  grandchild.AddComponent<Recorder>(journal, "grandchild");
  // Drops the Awake and OnEnable entries from creation, leaving only what SetActive causes.
  journal.clear();

  parent.SetActive(false);
  // activeSelf is the object's own switch and stays on; activeInHierarchy also depends on the
  // ancestors. The hooks follow the second, and the child gets its OnDisable before the
  // grandchild.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_THAT(journal, ElementsAre("child.OnDisable", "grandchild.OnDisable"));

  // A child switched off on its own stays off when the parent comes back.
  grandchild.SetActive(false);
  journal.clear();
  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.OnEnable"));
  EXPECT_FALSE(grandchild.activeInHierarchy());
}

TEST_F(GameObjectTest, ObjectCreatedInactiveWakesOnFirstActivation) {
  auto& go = scene.CreateObject("late");
  // Switched off before the component is added, since adding one to an active object wakes it on
  // the spot.
  go.SetActive(false);
  auto& rec = go.AddComponent<Recorder>(journal, "late");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(rec.awoken());
  go.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
  go.SetActive(false);
  go.SetActive(true);
  // Awake belongs to the first activation only; the later off and on repeats just OnDisable and
  // OnEnable.
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable", "late.OnDisable", "late.OnEnable"));
}

TEST_F(GameObjectTest, StartWaitsUntilEnabledAndRunsOnce) {
  auto& go = scene.CreateObject("x");
  auto& rec = go.AddComponent<Recorder>(journal, "x");
  // Awake and OnEnable have already run by now; what a disabled component misses is Start and the
  // updates.
  rec.SetEnabled(false);
  engine.RunFrames(2);
  EXPECT_FALSE(rec.started());
  EXPECT_EQ(rec.updates, 0);
  rec.SetEnabled(true);
  engine.RunFrames(2);
  EXPECT_TRUE(rec.started());
  // Start and the first Update share a frame, so the two frames after enabling give two updates,
  // not one.
  EXPECT_EQ(rec.updates, 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "x.Start"), 1);
}

TEST_F(GameObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  // Creates one recorder from inside its own Update. Without the done flag the second frame would
  // spawn another and spoil the journal. The journal pointer is filled in after AddComponent,
  // which works because Update first runs with a frame.
  struct Spawner : bs::Component {
    std::vector<std::string>* journal;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gameObject().scene().CreateObject("spawned").AddComponent<Recorder>(*journal, "spawned").logUpdates = true;
    }
  };
  auto& s = scene.CreateObject("spawner").AddComponent<Spawner>();
  s.journal = &journal;
  engine.RunFrame(1 / 60.f);
  engine.RunFrame(1 / 60.f);
  // Awake and OnEnable come from the first frame, inside the spawner's Update. The single Update
  // and LateUpdate belong to the second; had the newcomer joined the first frame, there would be
  // more of them.
  EXPECT_THAT(journal, ElementsAre("spawned.Awake", "spawned.OnEnable", "spawned.Start", "spawned.Update",
                                   "spawned.LateUpdate"));
}

TEST_F(GameObjectTest, FindsByNameAndTypeIncludingInactiveOnRequest) {
  auto& root = scene.CreateObject("root");
  auto& hidden = scene.CreateObject("hidden", &root.transform());
  hidden.AddComponent<Recorder>(journal, "hidden");
  hidden.SetActive(false);

  EXPECT_EQ(bs::GameObject::Find("root"), &root);
  EXPECT_EQ(bs::GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(scene.FindObject("hidden", true), &hidden);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(scene.FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
  // Transform::Find returns the inactive child without being asked to, unlike the object and type
  // searches above, which need the extra true.
  EXPECT_EQ(root.transform().Find("hidden"), &hidden.transform());
  EXPECT_EQ(root.transform().childCount(), 1);
}

TEST_F(GameObjectTest, DestroyingAParentTakesItsChildrenAndDetachesFromGrandparent) {
  auto& keep = scene.CreateObject("keep");
  auto& doomed = scene.CreateObject("doomed", &keep.transform());
  auto& child = scene.CreateObject("child", &doomed.transform());
  child.AddComponent<Recorder>(journal, "child");
  bs::Ref<bs::GameObject> childRef = &child;
  scene.Destroy(doomed);
  engine.RunFrame(1 / 60.f);
  EXPECT_FALSE(childRef);
  // The parent that stays must drop the destroyed child from its list, or it would go on counting
  // a transform that is gone.
  EXPECT_EQ(keep.transform().childCount(), 0);
  // Destroyed before its first frame: it never starts.
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "child.OnDisable", "child.OnDestroy"));
}

TEST_F(GameObjectTest, DestroyingAComponentKeepsItsObject) {
  auto& go = scene.CreateObject("go");
  auto& rec = go.AddComponent<Recorder>(journal, "r");
  scene.Destroy(rec);
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(scene.FindObject("go"), &go);
  // Unlike the child in the test above, whose object was destroyed before its first frame, a
  // component destroyed on its own still gets Start in the frame that ends with its removal.
  EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"));
}

TEST_F(GameObjectTest, KeptObjectsSurviveASceneLoad) {
  engine.scenes().AddScene("Next", [](bs::Scene&, std::string&) { return true; });
  auto& kept = scene.CreateObject("kept");
  auto& keptRecorder = kept.AddComponent<Recorder>(journal, "kept");
  auto& lost = scene.CreateObject("lost");
  lost.AddComponent<Recorder>(journal, "lost");
  bs::SceneManager::DontDestroyOnLoad(kept);
  engine.RunFrame(1 / 60.f);
  // Drops the creation and Start entries, so the journal shows what the load causes: hooks for the
  // lost object and none for the kept one.
  journal.clear();
  bs::SceneManager::LoadScene("Next");
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Next");
  EXPECT_THAT(journal, ElementsAre("lost.OnDisable", "lost.OnDestroy"));
  EXPECT_EQ(bs::GameObject::Find("kept"), &kept);
  // Counted after the load, so the next frame must add exactly one: the kept recorder is updated
  // by the new scene, neither skipped nor run twice.
  int updates = keptRecorder.updates;
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(keptRecorder.updates, updates + 1);
}

TEST_F(GameObjectTest, UnknownTagIsRefusedOnceTagsAreDeclared) {
  bs::ProjectSettings::SetTags({"Player"});
  auto& go = scene.CreateObject("p");
  // Has to be in place before the refused SetTag, whose error it catches. The refusal leaves the
  // earlier tag "Player" as it was.
  bs::LogCapture log;
  go.SetTag("Player");
  go.SetTag("Nope");
  EXPECT_EQ(go.tag(), "Player");
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "Nope"));
  bs::ProjectSettings::Reset();
}

TEST_F(GameObjectTest, LayersByName) {
  // A layer's number is its position in the list, so the empty names count: "Borders" is 3 and
  // "Ground" is 4. The mask sets one bit for each known name, 8 + 16 = 24, and "Missing" adds
  // none.
  bs::ProjectSettings::SetLayers({"Default", "", "", "Borders", "Ground"});
  EXPECT_EQ(bs::ProjectSettings::NameToLayer("Ground"), 4);
  EXPECT_EQ(bs::ProjectSettings::NameToLayer("Missing"), -1);
  EXPECT_EQ(bs::ProjectSettings::LayerToName(3), "Borders");
  EXPECT_EQ(bs::ProjectSettings::GetMask({"Borders", "Ground", "Missing"}), (1u << 3) | (1u << 4));
  bs::ProjectSettings::Reset();
}

// A layer kept by name follows the project's layers as they are set and
// reset, or a contact would compare against a stale index.
TEST_F(GameObjectTest, ACachedLayerFollowsTheProjectsLayers) {
  // Made before the layers are set and static besides, so it cannot rely on an index found at
  // construction. The same object must answer 4, then 1, then -1 as the lists change.
  static const bs::CachedLayer ground{"Ground"};
  bs::ProjectSettings::SetLayers({"Default", "", "", "Borders", "Ground"});
  EXPECT_EQ(ground.get(), 4);
  bs::ProjectSettings::SetLayers({"Default", "Ground"});
  EXPECT_EQ(ground.get(), 1);
  bs::ProjectSettings::Reset();
  bs::LogCapture log;
  EXPECT_EQ(ground.get(), -1);
  EXPECT_EQ(ground.get(), -1);
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1) << "an unknown layer is still reported, once";
}

TEST_F(GameObjectTest, ComparingAgainstAnUndeclaredTagOrLayerIsReportedOnceByName) {
  bs::ProjectSettings::SetTags({"Player", "Barrel"});
  bs::ProjectSettings::SetLayers({"Default", "Ground"});
  auto& go = scene.CreateObject("p");
  go.SetTag("Player");
  bs::LogCapture log;
  EXPECT_TRUE(go.CompareTag("Player"));
  EXPECT_FALSE(go.CompareTag("Barrel"));  // declared: a plain miss
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 0);
  EXPECT_FALSE(go.CompareTag("Barel"));
  EXPECT_FALSE(go.CompareTag("Barel"));
  EXPECT_EQ(bs::ProjectSettings::NameToLayer("Grund"), -1);
  EXPECT_EQ(bs::ProjectSettings::NameToLayer("Grund"), -1);
  // Four failed lookups but two names, one tag and one layer: each is reported the first time and
  // stays quiet the second.
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "'Barel'"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "'Grund'"));
  bs::ProjectSettings::Reset();
}

}  // namespace
