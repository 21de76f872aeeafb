/*
 * Tests how bodies respond to impulses, forces, torque and velocity, and how bodies and transforms
 * drive each other. The expected values are worked out by hand from a fixed step of 0.02 s, with
 * gravity switched off where it would blur them. Dynamic bodies write to their transforms, but a
 * transform set by game code wins over the body. Static and kinematic objects moved through their
 * transforms push what is in their way, unless the move counts as a jump.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace bs;

// The object must have a Rigidbody2D; the pointer is not checked.
Rigidbody2D& Body(GameObject& go) { return *go.GetComponent<Rigidbody2D>(); }

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(PhysicsTest, AnImpulseChangesTheVelocityByImpulseOverMassAtOnce) {
  physics.SetGravity({0, 0});
  struct Case {
    float mass;
    Vec2 impulse;
  } cases[] = {{1, {3, 0}}, {2, {3, 4}}, {0.5f, {0, -1}}, {100, {50, 0}}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    // Balls from earlier cases stay in the world, so each new one starts 3 m further along to keep
    // clear of them.
    auto& rb = Body(Ball("ball", {x += 3, 0}));
    rb.SetMass(c.mass);
    rb.SetVelocity({1, 1});
    rb.AddForce(c.impulse, ForceMode2D::Impulse);
    // For mass 2 and impulse (3, 4) this is (1, 1) + (1.5, 2) = (2.5, 3).
    Vec2 expected = Vec2{1, 1} + c.impulse / c.mass;
    ExpectNear(rb.velocity(), expected);
    Step();
    ExpectNear(rb.velocity(), expected);
  }
}

TEST_F(PhysicsTest, AForceActsOverTheNextStepOnly) {
  physics.SetGravity({0, 0});
  auto& rb = Body(Ball("ball", {0, 0}));
  rb.SetMass(2);
  rb.AddForce({10, 0});
  // A force is only stored by the call; the velocity changes when the next step runs.
  EXPECT_EQ(rb.velocity(), Vec2{});
  Step();
  ExpectNear(rb.velocity(), {10.0f / 2 * 0.02f, 0});
  Step(3);
  // Still 10 / 2 * 0.02 = 0.1 after three more steps. A force that was not cleared after its step
  // would have brought it to 0.4.
  ExpectNear(rb.velocity(), {0.1f, 0});
}

TEST_F(PhysicsTest, TorqueTurnsTheBodyInBothModes) {
  physics.SetGravity({0, 0});
  // A disc of radius 0.5 and mass 2 has an inertia of m r^2 / 2 = 0.25.
  struct Case {
    ForceMode2D mode;
    float afterOneStep;  // rad/s
  } cases[] = {{ForceMode2D::Impulse, 1.0f / 0.25f}, {ForceMode2D::Force, 1.0f / 0.25f * 0.02f}};
  float x = 0;
  for (const Case& c : cases) {
    auto& ball = Ball("wheel", {x += 3, 0}, 0.5f);
    auto& rb = Body(ball);
    rb.SetMass(2);
    // Drag would slow the wheel between the two readings, which are expected to be equal.
    rb.SetAngularDrag(0);
    rb.AddTorque(1, c.mode);
    Step();
    // Torque works in radians but the body reports degrees: the impulse gives 4 rad/s, about 229
    // degrees/s, and the force 0.08 rad/s, about 4.6.
    EXPECT_NEAR(rb.angularVelocity(), c.afterOneStep * kRad2Deg, 1e-3f);
    Step();
    EXPECT_NEAR(rb.angularVelocity(), c.afterOneStep * kRad2Deg, 1e-3f);
    EXPECT_NEAR(ball.transform().rotation(), 2 * 0.02f * c.afterOneStep * kRad2Deg, 1e-3f);
  }
}

TEST_F(PhysicsTest, AReactivatedBodyStartsAtRestWhereItsTransformIs) {
  physics.SetGravity({0, 0});
  auto& ball = Ball("bullet", {0, 0});
  auto& rb = Body(ball);
  rb.SetVelocity({5, 3});
  rb.SetAngularVelocity(90);
  Step(5);

  ball.SetActive(false);
  EXPECT_FALSE(rb.IsSimulated());
  ball.transform().SetPosition({4, 2});
  ball.SetActive(true);

  // No step has run since the reactivation, so the body must take its place from the transform and
  // drop its old motion within SetActive itself.
  EXPECT_EQ(rb.velocity(), Vec2{});
  EXPECT_EQ(rb.angularVelocity(), 0.0f);
  ExpectNear(rb.position(), {4, 2});
  Step(3);
  ExpectNear(ball.transform().position().xy(), {4, 2});
}

TEST_F(PhysicsTest, DynamicBodiesDriveTheirObjectsAndJumpWhereGameCodePutsThem) {
  auto& ball = Ball("ball", {0, 0});
  auto& rb = Body(ball);
  Step(30);
  // Semi-implicit Euler: after n steps y = -g h^2 n(n+1)/2.
  float fallen = -9.81f * 0.02f * 0.02f * 30 * 31 / 2;
  EXPECT_NEAR(ball.transform().position().y, fallen, 1e-3f);
  ExpectNear(rb.position(), ball.transform().position().xy(), 1e-6f);

  // As a launch does: place it, then push it; the push adds to the fall.
  Vec2 falling = rb.velocity();
  // Setting the transform moves the body but keeps its velocity. The impulse of 2 on the default
  // mass of 1 then adds 2 m/s sideways to the fall.
  ball.transform().SetPosition({3, 3});
  rb.AddForce({2, 0}, ForceMode2D::Impulse);
  Step();
  Vec2 v = rb.velocity();
  ExpectNear(v, {falling.x + 2, falling.y - 9.81f * 0.02f}, 1e-3f);
  // The step moves the body by its new velocity, counted from the place set by hand and not from
  // where it had fallen to.
  ExpectNear(ball.transform().position().xy(), Vec2{3, 3} + v * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, AChildWithItsOwnBodyMovesOnItsOwnAndKeepsItsPlaceWhenItLeaves) {
  auto& carrier = scene.CreateObject("carrier");
  auto& ball = scene.CreateObject("ball", &carrier.transform());
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>();
  for (int i = 0; i < 30; ++i) {
    carrier.transform().Translate({0.1f, 0, 0});
    Step();
  }
  float fallen = -9.81f * 0.02f * 0.02f * 30 * 31 / 2;
  ExpectNear(ball.transform().position().xy(), {0, fallen}, 1e-3f);
  // The carrier has moved 30 * 0.1 = 3 m while the ball kept its world x of 0, so its local x has
  // to become -3.
  EXPECT_NEAR(ball.transform().localPosition().x, -3.0f, 1e-3f);

  Vec3 before = ball.transform().position();
  ball.transform().SetParent(nullptr);
  // Leaving the parent keeps the world position, so the body must not see this as a move.
  ExpectNear(ball.transform().position().xy(), before.xy(), 1e-5f);
  Step();
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(ball.transform().position().y, before.y);
}

TEST(MovedByTransform, StaticAndKinematicObjectsPushDynamicBodiesAsTheyMove) {
  enum class Kind { NoBody, StaticBody, KinematicBody };
  for (Kind kind : {Kind::NoBody, Kind::StaticBody, Kind::KinematicBody}) {
    SCOPED_TRACE(static_cast<int>(kind));
    PhysicsScene world;
    world.Block("ground", {0, -1}, {20, 1});
    auto& crate = world.scene.CreateObject("crate");
    crate.AddComponent<Rigidbody2D>();
    // Low friction lets the crate slide along the ground instead of tipping over.
    crate.AddComponent<BoxCollider2D>().SetSharedMaterial(Material(0.2f, 0));
    auto& pusher = world.Block("pusher", {-1, 0}, {1, 1});
    if (kind != Kind::NoBody)
      pusher.AddComponent<Rigidbody2D>().SetBodyType(kind == Kind::StaticBody ? RigidbodyType2D::Static
                                                                              : RigidbodyType2D::Kinematic);
    world.Step(10);  // the crate settles on the ground

    for (int i = 0; i < 75; ++i) {
      pusher.transform().Translate({0.04f, 0, 0});  // 2 m/s
      world.Step();
    }

    float pusherX = pusher.transform().position().x;
    float crateX = crate.transform().position().x;
    // 75 moves of 0.04 m from -1 end at 2, so the crate must not push the pusher back.
    EXPECT_NEAR(pusherX, 2.0f, 1e-4f);
    // Both boxes reach 0.5 m from their centres, so touching faces put the centres 1 m apart; 0.03
    // allows for a slight overlap.
    EXPECT_GE(crateX - pusherX, 1.0f - 0.03f);  // in front, not run through
    EXPECT_GT(crateX, 2.9f);
    EXPECT_NEAR(crate.transform().rotation(), 0.0f, 2.0f);
  }
}

TEST(MovedByTransform, AnObjectPlacedRatherThanMovedJumpsWithoutSweeping) {
  struct Case {
    const char* name;
    std::function<void(GameObject& wall)> place;
  } cases[] = {
      {"a jump longer than a step can travel",
       [](GameObject& wall) {
         // The ball at x = 0 stands between -1 and 4. Swept over one step, this would be a wall at
         // 250 m/s that knocks the ball away.
         wall.transform().SetPosition({4, 0});
       }},
      {"moved as it is switched on",
       [](GameObject& wall) {
         wall.SetActive(true);
         // The wall's near face ends at 0.35 and the ball's edge is at 0.25, so they never touch
         // unless the wall is swept across from -1.
         wall.transform().SetPosition({0.6f, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene world;
    world.Block("ground", {0, -1}, {20, 1});
    auto& ball = world.Ball("ball", {0, -0.25f});
    auto& wall = world.Block("wall", {-1, 0}, {0.5f, 1});
    // The case is recognised by how its name begins, so renaming it would leave the wall switched
    // on during the first steps.
    if (std::string(c.name).starts_with("moved")) wall.SetActive(false);
    world.Step(10);
    float before = ball.transform().position().x;
    c.place(wall);
    world.Step(30);
    EXPECT_NEAR(ball.transform().position().x, before, 1e-3f);
  }
}

TEST_F(PhysicsTest, BodyTypesChangeWhilePlaying) {
  auto& ball = Ball("ball", {0, 0});
  auto& rb = Body(ball);
  Step(10);

  rb.SetBodyType(RigidbodyType2D::Static);  // stops where it is
  EXPECT_EQ(rb.velocity(), Vec2{});
  float heldAt = ball.transform().position().y;
  Step(20);
  // Compared exactly: a static body must not drift at all.
  EXPECT_EQ(ball.transform().position().y, heldAt);

  rb.SetBodyType(RigidbodyType2D::Dynamic);
  Step(20);
  EXPECT_LT(ball.transform().position().y, heldAt - 0.1f);

  rb.SetBodyType(RigidbodyType2D::Kinematic);  // moves by its velocity alone
  // Set after the change of type; it replaces the speed of the fall, and gravity no longer acts,
  // so 50 steps move the body by 1 m along x only.
  rb.SetVelocity({1, 0});
  Vec2 start = ball.transform().position().xy();
  Step(50);
  ExpectNear(ball.transform().position().xy(), start + Vec2{1, 0}, 1e-3f);
}

}  // namespace
}  // namespace physics_test
