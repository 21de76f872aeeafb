/*
 * Checks how colliders find their body, take their shape and react to changes during play, by
 * building small scenes, stepping them and comparing positions. The expected heights come from
 * geometry: the surface below plus the radius or half the thickness of what rests on it. A Ball
 * has a radius of 0.25, and a Block is centred on its position. The tolerances leave room for the
 * solver and for the thin skin around polygons.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

using namespace bs;
using ::testing::ElementsAre;

Rigidbody2D& Body(GameObject& go) { return *go.GetComponent<Rigidbody2D>(); }

// Highest point the ball reaches over `steps`.
float Peak(PhysicsScene& world, GameObject& ball, int steps) {
  // Far below the scenes, so the first sample replaces it.
  float peak = -1e9f;
  for (int i = 0; i < steps; ++i) {
    world.Step();
    peak = std::max(peak, ball.transform().position().y);
  }
  return peak;
}

TEST_F(PhysicsTest, ReplacingTheMaterialChangesTheBounce) {
  // The ground's top is at -1 + 0.25 = -0.75, so a resting ball has its centre at -0.5.
  Block("ground", {0, -1}, {10, 0.5f});
  auto& ball = Ball("ball", {0, 1});
  auto& circle = *ball.GetComponent<CircleCollider2D>();
  circle.SetSharedMaterial(Material(0.4f, 0));
  Step(100);
  EXPECT_NEAR(ball.transform().position().y, -0.5f, 0.02f);  // dead: resting

  // Swapped while touching: the touching contact takes the new surface too.
  circle.SetSharedMaterial(Material(0.4f, 1));
  Body(ball).SetVelocity({0, -4});
  Step();
  EXPECT_GT(Body(ball).velocity().y, 3.0f);

  Step(200);
  circle.SetSharedMaterial(Material(0.4f, 0));
  ball.transform().SetPosition({0, 1});
  Body(ball).SetVelocity({});
  // Peak must start after the landing, or the fall itself would be the highest point. A rebound of
  // less than 0.05 above the resting height passes.
  Step(30);  // falls and lands
  EXPECT_LT(Peak(*this, ball, 60), -0.45f);
}

TEST_F(PhysicsTest, AColliderBelongsToTheNearestBodyAboveOrToAStaticBodyOfItsOwn) {
  Block("ground", {0, -1}, {10, 0.5f});
  auto& cart = scene.CreateObject("cart");
  cart.transform().SetPosition({0, 2});
  auto& cartBody = cart.AddComponent<Rigidbody2D>();
  auto& wheel = scene.CreateObject("wheel", &cart.transform());
  wheel.transform().SetLocalPosition({0, -1});
  auto& wheelBox = wheel.AddComponent<BoxCollider2D>();
  wheelBox.SetSize({1, 0.5f});
  // The wheel has no body of its own, so its collider goes to the parent's.
  EXPECT_EQ(wheelBox.attachedRigidbody(), &cartBody);

  Step(100);  // lands on the wheel's box
  // The ground's top at -0.75, half the wheel's box and the 1.0 between wheel and cart add up to
  // 0.5.
  EXPECT_NEAR(cart.transform().position().y, -0.75f + 0.25f + 1.0f, 0.03f);

  // Without the body the wheel stays where it is, static, and carries what falls on it.
  scene.Destroy(cartBody);
  Step();
  EXPECT_EQ(wheelBox.attachedRigidbody(), nullptr);
  float y = wheel.transform().position().y;
  auto& ball = Ball("ball", {0, 1});
  Step(60);
  // Compared exactly: a static collider does not give way at all under the ball.
  EXPECT_EQ(wheel.transform().position().y, y);
  EXPECT_NEAR(ball.transform().position().y, y + 0.25f + 0.25f, 0.05f);
}

TEST_F(PhysicsTest, ABodyAddedOrAParentChangedTakesTheCollidersAlong) {
  auto& crate = Block("crate", {0, 0}, {1, 1});
  Step(10);
  EXPECT_EQ(crate.transform().position().y, 0.0f);  // static

  auto& body = crate.AddComponent<Rigidbody2D>();
  // Read without a Step in between: the collider made earlier belongs to the new body at once.
  EXPECT_EQ(crate.GetComponent<BoxCollider2D>()->attachedRigidbody(), &body);
  auto& lid = Block("lid", {0, 0.75f}, {1, 0.5f});
  lid.transform().SetParent(&crate.transform());
  Step(30);
  EXPECT_EQ(lid.GetComponent<BoxCollider2D>()->attachedRigidbody(), &body);
  EXPECT_LT(crate.transform().position().y, -1.0f);
  // Both boxes are on one body, so the lid keeps its distance of 0.5 + 0.25 while they fall.
  EXPECT_NEAR(lid.transform().position().y, crate.transform().position().y + 0.75f, 1e-4f);
}

TEST_F(PhysicsTest, ShapesTakeTheirOffsetAndTheObjectsScale) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    // Both are relative to the object's position, and the scale of 2 applies to offset and size
    // alike. The box reaches (1 + 0.5) * 2 = 3, the polygon's corner (1 + 1) * 2 = 4, and the edge
    // ends at (1, 0 + 1) * 2 = (2, 2).
    Vec2 probe, nearest;
  } cases[] = {
      {"box",
       [](GameObject& go) {
         auto& b = go.AddComponent<BoxCollider2D>();
         b.SetOffset({1, 0});
       },
       {10, 0.5f},
       {3, 0.5f}},
      {"circle",
       [](GameObject& go) {
         auto& c = go.AddComponent<CircleCollider2D>();
         c.SetOffset({1, 0});
       },
       {10, 0},
       {3, 0}},
      {"polygon",
       [](GameObject& go) {
         auto& p = go.AddComponent<PolygonCollider2D>();
         p.SetPoints({{0, 0}, {1, 0}, {0, 1}});
         p.SetOffset({1, 0});
       },
       {10, 0},
       {4, 0}},
      {"edge",
       [](GameObject& go) {
         auto& e = go.AddComponent<EdgeCollider2D>();
         e.SetPoints({{-1, 0}, {1, 0}});
         e.SetOffset({0, 1});
       },
       {10, 2},
       {2, 2}},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& go = scene.CreateObject(c.name);
    go.transform().SetPosition({x, 0});
    go.transform().SetLocalScale({2, 2, 1});
    c.add(go);
    Collider2D& collider = *go.GetComponent<Collider2D>();
    Vec2 shift{x, 0};
    Vec2 found = collider.ClosestPoint(c.probe + shift);
    EXPECT_NEAR(found.x, c.nearest.x + x, 0.02f);  // polygons carry a thin skin
    EXPECT_NEAR(found.y, c.nearest.y, 0.02f);
    x += 100;
  }
}

TEST_F(PhysicsTest, ClosestPointOfAPointInsideOrOfAColliderOutOfPlayIsThePointItself) {
  auto& block = Block("block", {0, 0}, {2, 2});
  auto& box = *block.GetComponent<BoxCollider2D>();
  EXPECT_EQ(box.ClosestPoint({0.5f, 0.5f}), (Vec2{0.5f, 0.5f}));
  // With the object inactive, even a point outside the box comes back unchanged.
  block.SetActive(false);
  EXPECT_EQ(box.ClosestPoint({5, 0}), (Vec2{5, 0}));
}

TEST_F(PhysicsTest, ScalingAnObjectWhilePlayingResizesItsShapes) {
  auto& block = Block("block", {0, 0}, {1, 1});
  auto& box = *block.GetComponent<BoxCollider2D>();
  EXPECT_NEAR(box.ClosestPoint({10, 0}).x, 0.51f, 0.005f);
  block.transform().SetLocalScale({3, 3, 1});
  Step();
  // The half width grows from 0.5 to 1.5 while the skin stays at 0.01. A skin scaled along with it
  // would give 1.53 and fail.
  EXPECT_NEAR(box.ClosestPoint({10, 0}).x, 1.51f, 0.005f);
}

TEST_F(PhysicsTest, AConcavePolygonHoldsWhatFallsIntoItsHollow) {
  auto& cup = scene.CreateObject("cup");
  cup.transform().SetPosition({0, -2});
  auto& outline = cup.AddComponent<PolygonCollider2D>();
  outline.SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}});
  // A single convex shape would fill the hollow and stop the ball at the rim, with its centre at
  // 0.25. Separate pieces let it drop to the inner floor at -2 + 0.5.
  EXPECT_GT(outline.pieceCount(), 1);
  auto& ball = Ball("ball", {0, 1});
  Step(120);
  EXPECT_NEAR(ball.transform().position().y, -2 + 0.5f + 0.25f, 0.03f);
}

TEST_F(PhysicsTest, AnEdgeIsSolidFromBothSides) {
  auto& line = scene.CreateObject("line");
  line.AddComponent<EdgeCollider2D>().SetPoints({{-3, 0}, {0, 0}, {3, 0}});
  auto& above = Ball("above", {-2, 2});
  auto& below = Ball("below", {2, -1});
  Body(below).SetVelocity({0, 6});  // would rise 1.8 m unhindered
  // Peak steps the whole world, so the upper ball gets its 120 steps to land as well.
  float peak = Peak(*this, below, 120);
  EXPECT_LT(peak, 0.0f);
  EXPECT_NEAR(above.transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, ASolidColliderTurnedTriggerLetsGoAndStartsReportingOverlaps) {
  auto& shelf = Block("shelf", {0, -1}, {4, 0.5f});
  auto& ball = Ball("ball", {0, 0});
  auto& log = ball.AddComponent<ContactLog>();
  Step(40);
  float resting = ball.transform().position().y;

  shelf.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Step(40);
  EXPECT_LT(ball.transform().position().y, resting - 1.0f);
  std::vector<std::string> kinds;
  for (auto& e : log.entries) kinds.push_back(e.kind);
  // The whole sequence is compared: the contact ends before the overlap begins, and the overlap
  // ends once the ball has dropped out below.
  EXPECT_THAT(kinds, ElementsAre("CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"));
}

TEST_F(PhysicsTest, ShapesThePhysicsCannotTakeAreLoggedAndLeftOut) {
  // Created first, so that warnings from building the scene and from stepping it are both caught.
  LogCapture log;
  Block("flat", {0, -1}, {4, 0});
  auto& crossed = scene.CreateObject("bow tie");
  crossed.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0.5f}});
  crossed.AddComponent<EdgeCollider2D>().SetPoints({{0, 0}});
  auto& ball = Ball("ball", {0, 0});
  // The flat block lies right under the ball, so if its shape were kept it could stop the fall.
  Step(60);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'flat': a collider shape is too small or flat"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "crosses itself or has no area"));
  EXPECT_LT(ball.transform().position().y, -2.0f);  // nothing caught it
}

}  // namespace
}  // namespace physics_test
