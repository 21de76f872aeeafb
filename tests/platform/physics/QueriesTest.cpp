/*
 * Checks the overlap and circle cast queries of Physics2D in small worlds without gravity, where
 * the expected answers can be worked out by hand. One fixture lays shapes just inside and just
 * outside a circle around the origin, the other builds a room for a disc to be cast through. The
 * tests look at which colliders are found, in what order and under which layer masks. One test
 * also holds a cast against a ball that is really simulated, and the last one queries with no
 * physics system running.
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

// Each entry is dereferenced, so the list must hold no null pointers.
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
    Block("beam", {3.4f, 0}, {1, 1});  // its near face is 2.9 away
    // Reaches down to y 2, inside the circle. As a trigger on layer 5 it shows that overlaps count
    // triggers, and it gives the mask tests something to pick out.
    auto& enemy = Block("enemy", {0, 2.5f}, {1, 1});
    enemy.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    enemy.SetLayer(5);
    auto& rock = scene.CreateObject("rock");
    rock.transform().SetPosition({-2.7f, 0});
    // The tip lies at x -1.7 in the world. Box2D polygons are convex, so this outline takes more
    // than one piece, yet rock must be listed once.
    rock.AddComponent<PolygonCollider2D>().SetPoints({{0, -1}, {1, 0}, {0, 1}, {0.5f, 0}});  // concave arrow
    auto& floor = scene.CreateObject("floor");
    // An edge has no area; at 2.9 below the origin it is still within the radius of 3.
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-5, -2.9f}, {5, -2.9f}});
    Ball("far ball", {3.6f, 0.0f + 2.0f}, 0.5f);  // 4.1 away, 3.6 to its edge
    Block("far box", {10, 0}, {1, 1});
  }
};

TEST_F(OverlapTest, FindsEveryOverlappingColliderOnceInCreationOrderItsOwnIncluded) {
  // Results are per collider, not per object, so this name is expected twice, at the end because
  // it was created last.
  auto& twoShapes = scene.CreateObject("two shapes");
  twoShapes.transform().SetPosition({-1, -1});
  twoShapes.AddComponent<CircleCollider2D>();
  twoShapes.AddComponent<BoxCollider2D>();

  auto found = Physics2D::OverlapCircleAll({0, 0}, 3);
  EXPECT_THAT(Names(found), ElementsAre("barrel", "beam", "enemy", "rock", "floor", "two shapes", "two shapes"));
  EXPECT_NE(found[5], found[6]);
}

TEST_F(OverlapTest, TakesOnlyTheLayersInTheMask) {
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 3, 1u << 5)), ElementsAre("enemy"));
  // Starts with two null slots and must end up holding exactly the four found, since Names reads
  // every entry.
  std::vector<Collider2D*> buffer{nullptr, nullptr};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 3, buffer, ~(1u << 5)), 4);
  EXPECT_THAT(Names(buffer), ElementsAre("barrel", "beam", "rock", "floor"));
}

TEST_F(OverlapTest, LeavesOutWhatIsSwitchedOff) {
  // An inactive object and a disabled collider on an active object must both drop out.
  scene.FindObject("beam")->SetActive(false);
  scene.FindObject("enemy")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 3)), ElementsAre("barrel", "rock", "floor"));
}

// A room for a disc of radius 0.25: a wall at x 4..5, a floor edge at y -2,
// a trigger in the way and a box on layer 7.
struct CircleCastTest : PhysicsTest {
  void SetUp() override {
    physics.SetGravity({0, 0});
    // The near face is at x 4, so a disc of radius 0.25 stops with its centre at 3.75. In the same
    // way the floor at -2 stops it at -1.75, and the layered box, whose underside is at 1.5, stops
    // it at 1.25.
    Block("wall", {4.5f, 0}, {1, 6});
    auto& floor = scene.CreateObject("floor");
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-5, -2}, {5, -2}});
    auto& enemy = Block("enemy", {2, 0}, {0.5f, 0.5f});
    enemy.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Block("layered", {0, 2}, {1, 1}).SetLayer(7);
  }
};

// The rows also fix how a cast treats what it starts on. A disc touching the wall ignores it when
// moving away but hits it at once when moving into it, and a disc that starts inside the wall and
// moves out reports nothing. The reach counts the centre's travel: 3.5 falls short of the wall
// because 3.75 is needed.
TEST_F(CircleCastTest, MeetsTheFirstSolidSurfaceWhereTheDiscWouldTouchIt) {
  struct Case {
    const char* what;
    Vec2 origin, direction;
    float distance;
    unsigned mask;
    const char* hit;  // null: nothing
    Vec2 centroid, point, normal;
  };
  const Case cases[] = {
      {"through the trigger to the wall",
       {0, 0},
       {1, 0},
       20,
       Physics2D::kAllLayers,
       "wall",
       {3.75f, 0},
       {4, 0},
       {-1, 0}},
      {"down a slope onto the edge",
       {0, 0},
       {1, -1},
       20,
       Physics2D::kAllLayers,
       "floor",
       {1.75f, -1.75f},
       {1.75f, -2},
       {0, 1}},
      {"a layer the mask takes", {0, 0}, {0, 1}, 20, Physics2D::kAllLayers, "layered", {0, 1.25f}, {0, 1.5f}, {0, -1}},
      {"a layer the mask leaves out", {0, 0}, {0, 1}, 20, ~(1u << 7), nullptr, {}, {}, {}},
      {"short of the wall", {0, 0}, {1, 0}, 3.5f, Physics2D::kAllLayers, nullptr, {}, {}, {}},
      {"off the wall it touches, onto the floor",
       {3.75f, 0},
       {-1, -1},
       20,
       Physics2D::kAllLayers,
       "floor",
       {2, -1.75f},
       {2, -2},
       {0, 1}},
      {"from inside the wall, out", {4.5f, 0}, {-1, 0}, 20, Physics2D::kAllLayers, nullptr, {}, {}, {}},
      {"touching the wall, into it",
       {3.75f, 0},
       {1, 0.2f},
       20,
       Physics2D::kAllLayers,
       "wall",
       {3.75f, 0},
       {4, 0},
       {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.25f, c.direction, c.distance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
    // Box2D stops a few millimetres into the shapes' skin, as its bodies do.
    EXPECT_NEAR(hit.centroid.x, c.centroid.x, 0.02f);
    EXPECT_NEAR(hit.centroid.y, c.centroid.y, 0.02f);
    EXPECT_NEAR(hit.point.x, c.point.x, 0.02f);
    EXPECT_NEAR(hit.point.y, c.point.y, 0.02f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
    // Distance is how far the centre travels, not how far away the contact point is, and is in
    // world units even when the direction given is not of unit length.
    EXPECT_NEAR(hit.distance, Vec2::Distance(c.origin, hit.centroid), 1e-3f);
    // For the first row this is 3.75 / 20 = 0.1875.
    EXPECT_NEAR(hit.fraction, hit.distance / c.distance, 1e-4f);
  }
}

TEST_F(CircleCastTest, FindsWhereAMovingBallOfThatRadiusFirstTouches) {
  auto& ball = Ball("ball", {0, 0}, 0.25f);
  auto* body = ball.GetComponent<Rigidbody2D>();
  // At speed 30 a ball checked only at the end of each step could pass the thin edge or sink deep
  // before it is noticed.
  body->SetContinuousCollision(true);
  auto& log = ball.AddComponent<ContactLog>();
  // This slope brings the centre down to y -1.75 at x of about 2.92, before it could reach the
  // wall at 3.75, so the floor is met first.
  const Vec2 direction = Vec2{1, -0.6f}.Normalized();
  // Cast from the ball's own place before it moves; the hit must be what the ball will meet, not
  // the ball itself.
  const RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.25f, direction, 20);
  ASSERT_TRUE(hit);
  body->SetVelocity(direction * 30);
  // The limit of 50 steps ends the test when no contact ever comes.
  for (int i = 0; i < 50 && !log.Last("CollisionEnter"); ++i) Step();
  const auto* first = log.Last("CollisionEnter");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->other, hit.collider->gameObject().name());
  ASSERT_FALSE(first->points.empty());
  EXPECT_NEAR(first->points[0].point.x, hit.point.x, 0.02f);
  EXPECT_NEAR(first->points[0].point.y, hit.point.y, 0.02f);
}

TEST_F(CircleCastTest, MasksFollowTheLayerMatrix) {
  Physics2D::IgnoreLayerCollision(3, 7);
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(3), ~(1u << 7));
  // The layered box is the one thing straight above. Layer 3's mask now leaves it out, while layer
  // 4's mask, which the call did not touch, still finds it.
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.25f, {0, 1}, 20, Physics2D::GetLayerCollisionMask(3)));
  EXPECT_TRUE(Physics2D::CircleCast({0, 0}, 0.25f, {0, 1}, 20, Physics2D::GetLayerCollisionMask(4)));
}

// A plain TEST, because the fixtures above would bring a physics system with them.
TEST(OverlapWithoutPhysics, FindsNothingAndSaysWhy) {
  Engine engine;
  LogCapture log;
  EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 3), IsEmpty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no physics system is running"));
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 1, {1, 0}, 5));
}

}  // namespace
}  // namespace physics_test
