/*
 * Exercises a pool of scene objects: filling it, handing instances out by template or by tag,
 * growing it and showing effects. The templates are built in code and put a Probe on each object,
 * so a test can tell whether an instance went through the container. MakePool sets the rows,
 * injects the component and normally runs one frame; the pools are filled in that frame, so a
 * request made earlier finds nothing. An instance is taken by activating it and given back by
 * deactivating it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/render/Lifetime.h"
#include "round/ObjectPooling.h"

namespace {

// Counts how it was made: injected or not, and how often it was enabled.
struct Probe : bs::Component {
  bool injected = false;
  int enables = 0;
  void Inject(bs::inject::Container&) override { injected = true; }
  void OnEnable() override { ++enables; }
};

// The lambda captures name and tag by value because it runs long after this call's arguments are
// gone.
bs::CodeTemplate MakeTemplate(const std::string& name, const std::string& tag) {
  return bs::CodeTemplate(
      name,
      [name, tag](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
        auto& o = s.CreateObject(name, parent);
        o.SetTag(tag);
        o.AddComponent<Probe>();
        return o;
      },
      tag);
}

struct ObjectPoolingTest : ::testing::Test {
  // The engine must stay declared before the scene reference, which is read from it.
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  // Templates are members because a pool is keyed by its template's address, which has to stay
  // valid while the test runs.
  bs::CodeTemplate bullet = MakeTemplate("Bullet", "Player Bullet");
  // Shares its tag with the template above, so one request by tag has two pools to choose from.
  bs::CodeTemplate bigBullet = MakeTemplate("Big Bullet", "Player Bullet");
  bs::CodeTemplate ghost = MakeTemplate("Ghost", "Enemy Ghost");
  KX::ObjectPooling* pool = nullptr;

  // A row is the template, the number made up front and whether the pool may grow: {&bullet, 2,
  // false} means two instances and no more. With start false the pool stays unfilled.
  void MakePool(std::vector<KX::PoolItem> rows, bool start = true) {
    auto& o = scene.CreateObject("ObjectPooling");
    pool = &o.AddComponent<KX::ObjectPooling>();
    pool->poolItems = std::move(rows);
    pool->Inject(scene.container());
    if (start) engine.RunFrame(1 / 60.f);
  }
  // Compares addresses, not names. A result of 0 can mean an empty pool or no pool at all.
  std::size_t PoolSize(const bs::ObjectTemplate& t) {
    for (auto& [key, list] : pool->pools)
      if (key == &t) return list.size();
    return 0;
  }
};

// One request by template and one by tag use up both instances, so the third gets null and a
// warning. Deactivating the first makes the fourth request return that same object.
TEST_F(ObjectPoolingTest, FillsBeforePlayAndHandsOutActivatedInstances) {
  MakePool({{&bullet, 2, false}});
  ASSERT_EQ(PoolSize(bullet), 2u);
  for (auto& ref : pool->pools.front().second) {
    EXPECT_FALSE(ref->activeSelf());
    EXPECT_TRUE(ref->GetComponent<Probe>()->injected);
  }
  bs::GameObject* first = pool->GetPooledObject(&bullet);
  bs::GameObject* second = pool->ActivatePooledObjectByTag("Player Bullet");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->activeSelf());

  bs::LogCapture log;
  EXPECT_EQ(pool->GetPooledObject(&bullet), nullptr);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No pool found for prefab: Bullet, or pool cannot expand."));
  first->SetActive(false);  // given back
  EXPECT_EQ(pool->GetPooledObject(&bullet), first);
}

TEST_F(ObjectPoolingTest, TagRequestPrefersAnyFreeInstanceOverGrowth) {
  MakePool({{&bullet, 1, true}, {&bigBullet, 1, true}});
  bs::GameObject* a = pool->ActivatePooledObjectByTag("Player Bullet");
  bs::GameObject* b = pool->ActivatePooledObjectByTag("Player Bullet");
  EXPECT_EQ(a->name(), "Bullet");
  EXPECT_EQ(b->name(), "Big Bullet");  // a free instance of the second pool before growing the first
  EXPECT_EQ(PoolSize(bullet), 1u);
  // Now everything is in use: the first growable row with the tag grows, through the container.
  bs::GameObject* c = pool->ActivatePooledObjectByTag("Player Bullet");
  EXPECT_EQ(c->name(), "Bullet");
  EXPECT_EQ(PoolSize(bullet), 2u);
  EXPECT_TRUE(c->GetComponent<Probe>()->injected);
}

// The row starts with 0 instances, so the first request has to make one. Growth by template skips
// Inject, while growth by tag calls it; the new instance still joins the pool.
TEST_F(ObjectPoolingTest, GrowthByTemplateIsNotInjected) {
  MakePool({{&ghost, 0, true}});
  EXPECT_EQ(PoolSize(ghost), 0u);
  bs::GameObject* g = pool->GetPooledObject(&ghost);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->GetComponent<Probe>()->injected);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(PoolSize(ghost), 1u);
}

// The bullet row may grow, so its tag request tries to expand and logs an error; the ghost row may
// not, so its request ends in the warning.
TEST_F(ObjectPoolingTest, RequestsBeforeTheFirstFrameFindNoPool) {
  MakePool({{&bullet, 1, true}, {&ghost, 1, false}}, /*start=*/false);
  bs::LogCapture log;
  EXPECT_EQ(pool->GetPooledObject(&bullet), nullptr);
  EXPECT_EQ(pool->ActivatePooledObjectByTag("Player Bullet"), nullptr);
  EXPECT_EQ(pool->ActivatePooledObjectByTag("Enemy Ghost"), nullptr);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No pool found for prefab: Bullet"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "Attempted to expand pool for Bullet, but no initial pool exists."));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No available inactive object found for tag: Enemy Ghost"));
}

// The instance's own flag is on, yet its parent is off, so the tag request hands it out again
// although it was not given back.
TEST_F(ObjectPoolingTest, AnInstanceUnderAnInactiveParentCountsAsFree) {
  MakePool({{&bullet, 1, false}});
  bs::GameObject* b = pool->pools.front().second.front().get();
  auto& holder = scene.CreateObject("holder");
  holder.SetActive(false);
  b->SetActive(true);
  b->transform().SetParent(&holder.transform());
  EXPECT_EQ(pool->ActivatePooledObjectByTag("Player Bullet"), b);
}

TEST_F(ObjectPoolingTest, ATemplateNamedTwiceKeepsTheLaterRow) {
  MakePool({{&bullet, 2, false}, {&bullet, 1, true}});
  ASSERT_EQ(pool->pools.size(), 1u);
  EXPECT_EQ(PoolSize(bullet), 1u);
  EXPECT_TRUE(pool->expandability.front().second);
  // The first row's instances stay in the scene, inactive, outside every pool.
  int inactive = 0;
  // The comparison is evaluated before the addition, so each match adds 1: two from the replaced
  // row and one from the kept row make 3.
  for (auto& o : scene.objects()) inactive += o->name() == "Bullet" && !o->activeSelf();
  EXPECT_EQ(inactive, 3);
}

// OnEnable has already run once on each instance before anyone asks for it, so work started there
// also runs during filling.
TEST_F(ObjectPoolingTest, FillingEnablesEachInstanceOnceBeforeDeactivatingIt) {
  MakePool({{&bullet, 3, false}});
  for (auto& ref : pool->pools.front().second) EXPECT_EQ(ref->GetComponent<Probe>()->enables, 1);
}

TEST_F(ObjectPoolingTest, AnEffectComesFromThePoolAndGoesBackElseItIsACopyThatRemovesItself) {
  bs::CodeTemplate puff("Puff", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
    auto& o = s.CreateObject("Puff", parent);
    o.AddComponent<bs::Lifetime>().seconds = 0.5f;
    return o;
  });
  struct Case {
    const char* pool;  // what the level's pool keeps
    bool pooled;
  };
  for (Case c : {Case{"none", false}, Case{"other", false}, Case{"puff", true}}) {
    SCOPED_TRACE(c.pool);
    pool = nullptr;
    if (std::string(c.pool) == "other") MakePool({{&ghost, 1, true}});
    if (std::string(c.pool) == "puff") MakePool({{&puff, 1, false}});
    // Counted after the pool is filled, so its own instances belong to the baseline.
    const std::size_t before = scene.objects().size();
    bs::LogCapture log;
    // The second show matters for the pooled case: with one instance and no growth, it works only
    // if the first show came back.
    for (int show = 0; show < 2; ++show) {
      bs::GameObject& shown = KX::ObjectPooling::ShowEffect(pool, scene, puff, {1, 2, 0});
      EXPECT_TRUE(shown.activeSelf());
      EXPECT_EQ(shown.transform().position(), (bs::Vec3{1, 2, 0}));
      EXPECT_EQ(scene.objects().size(), before + (c.pooled ? 0 : 1));
      // The Ref reads null once the object is destroyed, whereas the plain reference could no
      // longer be used.
      const bs::Ref<bs::GameObject> ref = &shown;
      // 0.6 s outlasts the effect's 0.5 s lifetime.
      engine.RunFor(0.6);
      ASSERT_EQ(ref.get() != nullptr, c.pooled) << "a copy is destroyed once it has played";
      if (c.pooled) {
        EXPECT_FALSE(ref->activeSelf()) << "back in the pool";
      }
      EXPECT_EQ(scene.objects().size(), before);
    }
    EXPECT_FALSE(log.Contains(bs::LogLevel::Warning, "pool")) << "a template the pool does not keep is no fault";
    if (pool) scene.Destroy(pool->gameObject());
    engine.RunFrame(1 / 60.f);
  }
}

}  // namespace
