/*
 * Tests that the physics system and the scene's components can end in either order, and that
 * destroyed objects leave nothing behind in the world. Populate fills a scene with triggers,
 * contacts, a compound body and hinges, so that each kind of link is live when one side goes away.
 * One test ends the system first, one ends the engine first, and one destroys the objects while
 * both live on.
 */
#include <memory>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
namespace {

using namespace bs;

// A little of everything, with contacts under way after a few steps.
void Populate(Scene& scene) {
  AddBlock(scene, "ground", {0, -1}, {6, 0.5f});
  auto& trigger = AddBlock(scene, "trigger", {1, 0}, {1, 1});
  trigger.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  trigger.AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i)
    AddBall(scene, "ball" + std::to_string(i), {static_cast<float>(i) - 1, 1}).AddComponent<ContactLog>();
  auto& cart = AddBall(scene, "cart", {-2, 2});
  // The wheel has a collider but no body of its own, so it belongs to the cart's body.
  auto& wheel = scene.CreateObject("wheel", &cart.transform());
  wheel.transform().SetLocalPosition({0, -0.5f});
  wheel.AddComponent<CircleCollider2D>();
  auto& barrel = AddBall(scene, "barrel", {2, 2});
  barrel.AddComponent<HingeJoint2D>().SetAnchor({0, 0.5f});
  auto& lamp = AddBall(scene, "lamp", {3, 2});
  // Hinged to the barrel, which is itself pinned to the world, so destroying the barrel takes away
  // a body that another hinge uses.
  lamp.AddComponent<HingeJoint2D>().SetConnectedBody(barrel.GetComponent<Rigidbody2D>());
}

TEST(PhysicsLifetime, ComponentsOutliveTheirSystemQuietly) {
  Engine engine;
  auto physics = std::make_unique<PhysicsSystem>();
  engine.AddSystem(*physics);
  Scene& scene = engine.scenes().active();
  Populate(scene);
  auto& ball = *scene.FindObject("ball0");
  engine.RunFor(0.5);

  physics.reset();
  EXPECT_EQ(PhysicsSystem::Current(), nullptr);
  // Captured only from here on, so the warning checked at the end must come from a call made
  // without a system.
  LogCapture log;
  engine.RunFor(0.5);  // no world: nothing steps, nothing breaks
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.AddForce({1, 1}, ForceMode2D::Impulse);
  body.SetBodyType(RigidbodyType2D::Static);
  // With no world behind them, the calls fall back to neutral answers: zero velocity, not
  // simulated, and the queried point itself as the closest point.
  EXPECT_EQ(body.velocity(), Vec2{});
  EXPECT_FALSE(body.IsSimulated());
  auto& circle = *ball.GetComponent<CircleCollider2D>();
  circle.SetIsTrigger(true);
  circle.SetRadius(2);
  EXPECT_EQ(circle.ClosestPoint({5, 5}), (Vec2{5, 5}));
  auto& hinge = *scene.FindObject("lamp")->GetComponent<HingeJoint2D>();
  hinge.SetEnabled(false);
  hinge.SetEnabled(true);
  ball.SetActive(false);
  ball.SetActive(true);
  scene.Destroy(*scene.FindObject("barrel"));
  engine.RunFrame(0.02f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no physics system is running"));
}  // the scene's teardown runs its hooks after the world is gone

TEST(PhysicsLifetime, TheScenesMayEndBeforeTheSystem) {
  PhysicsSystem physics;
  {
    Engine engine;
    engine.AddSystem(physics);
    Populate(engine.scenes().active());
    engine.RunFor(0.5);
    // The six Rigidbody2D objects and the pin make only 7, so colliders without a Rigidbody2D must
    // count here as well.
    EXPECT_GT(physics.bodyCount(), 8);
  }
  EXPECT_EQ(physics.bodyCount(), 1);  // the world's pin for hinges
  // Stepping the emptied world would trip over anything still pointing at the ended scene.
  physics.FixedStep(0.02f);
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveTheWorld) {
  Populate(scene);
  Step(50);
  // Roots are enough: the wheel goes with its parent, the cart.
  for (GameObject* root : scene.RootObjects()) scene.Destroy(*root);
  Step();
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 10).empty());
  Step(10);
}

}  // namespace
}  // namespace physics_test
