/*
 * Tests hinges that pin a body to the world or to another body, through swinging, switching off
 * and on, destruction of the partner, and release from inside a physics callback. HingeTest
 * supplies a barrel pinned to the world; the other tests build their own objects on PhysicsTest.
 * The usual proof is geometric: a connected body keeps its 1 m distance from the pin, and a
 * released one falls well below it.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint2D.h"

namespace physics_test {
namespace {

using namespace bs;

float DistanceTo(const GameObject& go, Vec2 point) { return Vec2::Distance(go.transform().position().xy(), point); }

// A barrel hanging 1 m below a pin at the origin.
struct HingeTest : PhysicsTest {
  // The PhysicsTest base is built before this member, so scene can already be used here.
  GameObject& barrel = scene.CreateObject("barrel");
  Rigidbody2D* body = nullptr;
  HingeJoint2D* hinge = nullptr;

  void SetUp() override {
    barrel.transform().SetPosition({0, -1});
    body = &barrel.AddComponent<Rigidbody2D>();
    barrel.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    hinge = &barrel.AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
  }
};

TEST_F(HingeTest, KeepsTheBodySwingingAndSwitchingItOffLetsTheBodyFall) {
  ASSERT_TRUE(hinge->isConnected());
  // With no connected body the other anchor is in world space: (0, -1) plus the local anchor (0,
  // 1) gives the origin.
  EXPECT_EQ(hinge->connectedAnchor(), (Vec2{0, 0}));
  body->AddForce({3, 0}, ForceMode2D::Impulse);
  bool wentRight = false, wentLeft = false;
  // A 1 m pendulum takes about 2 s for a full swing, so 150 steps of 0.02 s are enough to see both
  // sides.
  for (int i = 0; i < 150; ++i) {
    Step();
    EXPECT_NEAR(DistanceTo(barrel, {0, 0}), 1.0f, 0.02f);
    float x = barrel.transform().position().x;
    wentRight |= x > 0.3f;
    wentLeft |= x < -0.3f;
  }
  EXPECT_TRUE(wentRight && wentLeft);

  hinge->SetEnabled(false);
  EXPECT_FALSE(hinge->isConnected());
  Step(10);
  float freed = barrel.transform().position().y;

  // On again: pinned at the same anchors, so it is pulled back to hang from the pin.
  hinge->SetEnabled(true);
  EXPECT_TRUE(hinge->isConnected());
  // The pin must stay where it was: deriving it again from the barrel's place after its 10 free
  // steps would move it off the origin.
  EXPECT_EQ(hinge->connectedAnchor(), (Vec2{0, 0}));
  Step(100);
  EXPECT_NEAR(DistanceTo(barrel, {0, 0}), 1.0f, 0.02f);

  hinge->SetEnabled(false);
  Step(50);
  // The barrel may have been above or below its hanging height when freed was read, so the lower
  // of the two is the base for the 2 m drop. One second of free fall covers about 5 m.
  EXPECT_LT(barrel.transform().position().y, std::min(freed, -1.0f) - 2.0f);
}

TEST_F(HingeTest, SwitchingTheObjectOffAndOnKeepsTheHinge) {
  barrel.SetActive(false);
  EXPECT_FALSE(hinge->isConnected());
  barrel.SetActive(true);
  EXPECT_TRUE(hinge->isConnected());
  Step(100);
  EXPECT_NEAR(barrel.transform().position().y, -1.0f, 0.02f);
}

TEST_F(PhysicsTest, AHingeBetweenTwoBodiesHoldsThemTogetherUntilOneGoes) {
  auto& beam = scene.CreateObject("beam");
  auto& beamBody = beam.AddComponent<Rigidbody2D>();
  beamBody.SetBodyType(RigidbodyType2D::Kinematic);
  beam.AddComponent<BoxCollider2D>().SetSize({2, 0.2f});
  auto& lamp = Ball("lamp", {1, -1});
  auto& hinge = lamp.AddComponent<HingeJoint2D>();
  hinge.SetConnectedBody(&beamBody);
  hinge.SetAnchor({0, 1});
  // The lamp's anchor lies at (1, -1) + (0, 1) = (1, 0) in the world, which is also (1, 0) in the
  // beam's space, as the beam sits at the origin.
  EXPECT_EQ(hinge.connectedAnchor(), (Vec2{1, 0}));

  beamBody.SetVelocity({1, 0});  // carries the lamp along
  Step(50);
  EXPECT_NEAR(beam.transform().position().x, 1.0f, 1e-3f);
  // 50 steps at 1 m/s move the beam by 1 m, and its end of the hinge from (1, 0) to (2, 0).
  EXPECT_NEAR(DistanceTo(lamp, {2, 0}), 1.0f, 0.03f);

  scene.Destroy(beam);
  Step();
  EXPECT_FALSE(hinge.isConnected());
  Step(50);
  EXPECT_LT(lamp.transform().position().y, -3.0f);
}

TEST_F(HingeTest, AHingeSwitchedOffInsideATriggerCallbackLetsGoAfterTheStep) {
  // A rope cut by a shot: a ball flies through a trigger, whose handler
  // releases the hanging barrel while the world is still being stepped.
  auto& rope = Block("rope", {-2, -0.5f}, {0.1f, 1});
  rope.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto& log = rope.AddComponent<ContactLog>();
  log.onTriggerEnter = [&](Collider2D&) { hinge->SetEnabled(false); };
  auto& shot = Ball("shot", {-4, -0.5f}, 0.1f);
  // Without gravity the shot keeps to y = -0.5, which takes it through the rope and above the
  // barrel's top at -0.75.
  shot.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  // At 8 m/s the shot moves 0.16 m a step and overlaps the rope for 0.3 m of travel, so it cannot
  // skip over the trigger between two steps.
  shot.GetComponent<Rigidbody2D>()->AddForce({8, 0}, ForceMode2D::Impulse);
  Step(30);
  ASSERT_EQ(log.Count("TriggerEnter"), 1);
  EXPECT_FALSE(hinge->isConnected());
  Step(30);
  EXPECT_LT(barrel.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, ATriggerSwitchedOnAtRunTimeHearsWhatAlreadyOverlapsIt) {
  // A boxing glove shown over an enemy.
  auto& enemy = Ball("enemy", {0, 0});
  enemy.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  auto& glove = Block("glove", {0, 0}, {1, 1});
  glove.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto& log = glove.AddComponent<ContactLog>();
  // Switched off before any step has run, so the one TriggerEnter counted below can only come from
  // switching it on again.
  glove.SetActive(false);
  Step(5);
  glove.SetActive(true);
  Step(2);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
}

TEST_F(PhysicsTest, AHingeMadeBeforeItsBodyConnectsOnceTheBodyWakes) {
  auto& barrel = scene.CreateObject("barrel");
  HingeJoint2D* hinge = nullptr;
  {
    Scene::ConstructionScope building(scene);
    barrel.transform().SetPosition({0, -1});
    // At this point the object has no Rigidbody2D yet; the hinge has to accept its anchor now and
    // find the body later.
    hinge = &barrel.AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
    barrel.AddComponent<Rigidbody2D>();
    barrel.AddComponent<CircleCollider2D>();
  }
  Step(50);
  EXPECT_TRUE(hinge->isConnected());
  EXPECT_NEAR(barrel.transform().position().y, -1.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
