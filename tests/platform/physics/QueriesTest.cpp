/*
 * Tests the circle overlap queries of Physics2D against a fixed set of colliders around the
 * origin. The fixture places some shapes just inside a radius of 3 and others just outside, with
 * one object on a layer of its own and one of each collider type. The tests then check order,
 * duplicates, layer masks, switched-off colliders and the answer when no physics system runs. No
 * test steps the world, so queries must see objects as soon as they are created or changed.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

using namespace bs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (Collider2D* c : found) names.push_back(c->gameObject().name());
  return names;
}

// A blast at the origin, radius 3, among things near and far.
struct OverlapTest : PhysicsTest {
  void SetUp() override {
    physics.SetGravity({0, 0});
    Ball("barrel", {0, 0}, 0.5f);
    // Its centre is outside the radius, so a query that compared centres would miss it.
    Block("beam", {3.4f, 0}, {1, 1});  // its near face is 2.9 away
    auto& enemy = Block("enemy", {0, 2.5f}, {1, 1});
    enemy.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    enemy.SetLayer(5);
    auto& rock = scene.CreateObject("rock");
    rock.transform().SetPosition({-2.7f, 0});
    // The rock's tip reaches x = -1.7. However many pieces a concave outline is split into, the
    // rock must be listed once.
    rock.AddComponent<PolygonCollider2D>().SetPoints({{0, -1}, {1, 0}, {0, 1}, {0.5f, 0}});  // concave arrow
    auto& floor = scene.CreateObject("floor");
    // An edge has no interior; this one passes 2.9 below the origin, 0.1 inside the circle.
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-5, -2.9f}, {5, -2.9f}});
    Ball("far ball", {3.6f, 0.0f + 2.0f}, 0.5f);  // 4.1 away, 3.6 to its edge
    Block("far box", {10, 0}, {1, 1});
  }
};

TEST_F(OverlapTest, FindsEveryOverlappingColliderOnceInCreationOrderItsOwnIncluded) {
  auto& twoShapes = scene.CreateObject("two shapes");
  twoShapes.transform().SetPosition({-1, -1});
  twoShapes.AddComponent<CircleCollider2D>();
  twoShapes.AddComponent<BoxCollider2D>();

  auto found = Physics2D::OverlapCircleAll({0, 0}, 3);
  EXPECT_THAT(Names(found), ElementsAre("barrel", "beam", "enemy", "rock", "floor", "two shapes", "two shapes"));
  // Two colliders on one object are two results, so the equal names must stand for different
  // colliders.
  EXPECT_NE(found[5], found[6]);
}

TEST_F(OverlapTest, TakesOnlyTheLayersInTheMask) {
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 3, 1u << 5)), ElementsAre("enemy"));
  // Smaller than the result on purpose: the query has to grow the buffer from 2 to 4 entries and
  // overwrite the nulls.
  std::vector<Collider2D*> buffer{nullptr, nullptr};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 3, buffer, ~(1u << 5)), 4);
  EXPECT_THAT(Names(buffer), ElementsAre("barrel", "beam", "rock", "floor"));
}

TEST_F(OverlapTest, LeavesOutWhatIsSwitchedOff) {
  scene.FindObject("beam")->SetActive(false);
  // Disabling one collider must hide it just as deactivating the whole object does.
  scene.FindObject("enemy")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 3)), ElementsAre("barrel", "rock", "floor"));
}

TEST(OverlapWithoutPhysics, FindsNothingAndSaysWhy) {
  Engine engine;
  LogCapture log;
  EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 3), IsEmpty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no physics system is running"));
}

}  // namespace
}  // namespace physics_test
