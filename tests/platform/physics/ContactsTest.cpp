/*
 * Checks which contact and trigger callbacks arrive, at whom, in what order and with what data.
 * ContactLog components record the callbacks while a scene is stepped, and the entries are then
 * counted or compared. Some logs also carry a hook that runs inside the callback, so the scene is
 * changed, or a routine started, while contacts are being dispatched. Tests that clear gravity
 * keep the motion on the x axis, so that the moments of contact follow from speed and distance.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/routine/Routine.h"

namespace physics_test {
namespace {

using namespace bs;
using ::testing::ElementsAre;

CircleCollider2D& Circle(GameObject& go) { return *go.GetComponent<CircleCollider2D>(); }
Rigidbody2D& Body(GameObject& go) { return *go.GetComponent<Rigidbody2D>(); }

TEST_F(PhysicsTest, ABallBouncingBetweenWallsReportsOneBeginPerBounceWithAPointOnTheWall) {
  // Without gravity or friction, and with full bounce, the ball stays at y = 0 and keeps
  // returning, so each change of direction is one bounce.
  physics.SetGravity({0, 0});
  auto& leftLog = Block("left wall", {-3, 0}, {0.5f, 4}).AddComponent<ContactLog>();
  auto& rightLog = Block("right wall", {3, 0}, {0.5f, 4}).AddComponent<ContactLog>();
  auto& ball = Ball("ball", {0, 0});
  Circle(ball).SetSharedMaterial(Material(0, 1));
  auto& ballLog = ball.AddComponent<ContactLog>();
  Body(ball).SetVelocity({8, 0});

  int bounces = 0;
  float direction = 1;
  for (int i = 0; i < 150; ++i) {
    Step();
    // Bounces are counted from the sign of the velocity, independently of the logs they are
    // compared with.
    float now = Body(ball).velocity().x > 0 ? 1.0f : -1.0f;
    if (now != direction) ++bounces;
    direction = now;
  }

  ASSERT_GE(bounces, 4);
  EXPECT_EQ(ballLog.Count("CollisionEnter"), bounces);
  EXPECT_EQ(leftLog.Count("CollisionEnter") + rightLog.Count("CollisionEnter"), bounces);
  // The ball starts to the right and each bounce sends it to the opposite wall, so the names must
  // alternate. The inner faces are at 3 - 0.5 / 2 = 2.75 on either side.
  std::string expectedWall = "right wall";
  for (auto& e : ballLog.entries) {
    if (e.kind != "CollisionEnter") continue;
    EXPECT_EQ(e.other, expectedWall);
    EXPECT_EQ(e.rigidbody, nullptr);  // the walls have no body of their own
    ASSERT_FALSE(e.points.empty());
    float face = expectedWall == "right wall" ? 2.75f : -2.75f;
    EXPECT_NEAR(e.points[0].point.x, face, 0.03f);
    EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.03f);
    expectedWall = expectedWall == "right wall" ? "left wall" : "right wall";
  }
}

TEST_F(PhysicsTest, ATriggerIsPassedThroughAndReportedOncePerEntry) {
  physics.SetGravity({0, 0});
  auto& trigger = Block("trigger", {0, 0}, {1, 1});
  trigger.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto& triggerLog = trigger.AddComponent<ContactLog>();
  Block("wall", {3, 0}, {0.5f, 4}).GetComponent<BoxCollider2D>()->SetSharedMaterial(Material(0, 1));
  auto& ball = Ball("ball", {-2, 0});
  Circle(ball).SetSharedMaterial(Material(0, 1));
  auto& ballLog = ball.AddComponent<ContactLog>();
  Body(ball).SetVelocity({5, 0});

  Step(20);  // at x = 0, inside the trigger
  // Compared exactly: overlapping a trigger does not slow the ball.
  EXPECT_EQ(Body(ball).velocity().x, 5.0f);
  EXPECT_EQ(ballLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(ballLog.Count("TriggerExit"), 0);

  // At 0.1 a step these are 7 units: 2.5 until the ball's edge meets the wall at 2.75, then 4.5
  // back to about x = -2, well past the trigger's left face at -0.5.
  Step(70);  // on to the wall and back through the trigger
  EXPECT_LT(ball.transform().position().x, -1.0f);
  EXPECT_EQ(ballLog.Count("TriggerEnter"), 2);
  EXPECT_EQ(ballLog.Count("TriggerExit"), 2);
  EXPECT_EQ(triggerLog.Count("TriggerEnter"), 2);
  EXPECT_EQ(triggerLog.Count("TriggerExit"), 2);
  EXPECT_EQ(triggerLog.Count("CollisionEnter"), 0);
  EXPECT_EQ(ballLog.Count("CollisionEnter"), 1);  // the wall only
}

TEST_F(PhysicsTest, EachPartyLearnsAboutTheOtherSide) {
  physics.SetGravity({0, 0});
  auto& a = Ball("a", {-1, 0});
  auto& b = Ball("b", {1, 0});
  Body(b).SetMass(2);
  auto& aLog = a.AddComponent<ContactLog>();
  auto& bLog = b.AddComponent<ContactLog>();
  Body(a).SetVelocity({2, 0});
  Body(b).SetVelocity({-3, 0});

  Step(30);

  const auto* seenByA = aLog.Last("CollisionEnter");
  const auto* seenByB = bLog.Last("CollisionEnter");
  ASSERT_TRUE(seenByA && seenByB);
  EXPECT_EQ(seenByA->other, "b");
  EXPECT_EQ(seenByA->rigidbody, &Body(b));
  // `collider` belongs to the other side, `otherCollider` to the receiver.
  EXPECT_EQ(seenByA->collider, &Circle(b));
  EXPECT_EQ(seenByA->otherCollider, &Circle(a));
  // The other's velocity minus the receiver's own, as they were before the impact: -3 - 2 = -5 for
  // a, and 2 - (-3) = 5 for b.
  EXPECT_NEAR(seenByA->relativeVelocity.x, -5.0f, 1e-4f);
  EXPECT_NEAR(seenByB->relativeVelocity.x, 5.0f, 1e-4f);
  ASSERT_EQ(seenByA->points.size(), 1u);
  // The normal points towards the party that is told, so the two sides see opposite signs for one
  // and the same point.
  EXPECT_NEAR(seenByA->points[0].normal.x, -1.0f, 1e-4f);  // pushes a back to the left
  EXPECT_NEAR(seenByB->points[0].normal.x, 1.0f, 1e-4f);
  EXPECT_NEAR(seenByA->points[0].point.x, seenByB->points[0].point.x, 1e-5f);
}

TEST_F(PhysicsTest, CollidersOnChildrenReportToTheirObjectAndToTheBodyAbove) {
  auto& groundLog = Block("ground", {0, -1}, {4, 0.5f}).AddComponent<ContactLog>();
  auto& cart = scene.CreateObject("cart");
  auto& cartBody = cart.AddComponent<Rigidbody2D>();
  auto& cartLog = cart.AddComponent<ContactLog>();
  auto& bumper = scene.CreateObject("bumper", &cart.transform());
  bumper.transform().SetLocalPosition({0, -0.5f});
  bumper.AddComponent<BoxCollider2D>().SetSize({1, 0.2f});
  auto& bumperLog = bumper.AddComponent<ContactLog>();

  Step(60);

  // One contact reaches three logs: the bumper's, which has the collider, the cart's, whose body
  // carries it, and the ground's. The ground is told of the bumper as the other object, but of the
  // cart's body.
  EXPECT_EQ(bumperLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(cartLog.Count("CollisionEnter"), 1);
  ASSERT_EQ(groundLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(groundLog.Last("CollisionEnter")->other, "bumper");
  EXPECT_EQ(groundLog.Last("CollisionEnter")->rigidbody, &cartBody);
}

std::vector<std::string> PlayRain() {
  // Shared by the logs of this world, so it keeps the order between objects as well as within one.
  // Declared before the world, it outlives the logs that write to it.
  std::vector<std::string> journal;
  PhysicsScene world;
  world.Block("floor", {0, -2}, {10, 0.5f}).AddComponent<ContactLog>(&journal);
  auto& gate = world.Block("gate", {0.5f, 0}, {1, 0.5f});
  gate.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  gate.AddComponent<ContactLog>(&journal);
  for (int i = 0; i < 6; ++i) {
    // The drops are staggered so that overlaps and landings mix: ball 0 starts at (-2, 1), while
    // ball 3 starts at (0.4, 1.9), above the gate, which spans x = 0 to 1.
    auto& ball = world.Ball("ball" + std::to_string(i),
                            {-2.0f + 0.8f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i)});
    ball.GetComponent<CircleCollider2D>()->SetSharedMaterial(Material(0.2f, 0.6f));
    ball.AddComponent<ContactLog>(&journal);
  }
  world.Step(150);
  return journal;
}

TEST(ContactOrder, TheSameWorldDeliversTheSameCallbacksInTheSameOrder) {
  auto first = PlayRain();
  auto second = PlayRain();
  // Two empty journals would be equal too, so there must be enough in them to compare.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
}

// What a handler may do to the parties of the contact it is told about.
struct HandlerCase {
  const char* name;
  std::function<void(PhysicsScene&, GameObject& ground, GameObject& ball)> act;
  // A destroyed party is passed as null. `touchedAt` is where the ball was when the handler was
  // called, before `act` ran.
  std::function<void(PhysicsScene&, GameObject* ground, GameObject* ball, Vec2 touchedAt)> check;
};

// Each row gets a fresh world: the ball lands, the ground's handler acts once, the remaining steps
// run, and only then is the outcome checked. In the row names "itself" is the ground, which has
// the handler, and "the other" is the ball.
TEST(ContactHandlers, MayChangeEitherPartyInsideTheCallback) {
  const HandlerCase cases[] = {
      {"switch the other off", [](PhysicsScene&, GameObject&, GameObject& ball) { ball.SetActive(false); },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2 touchedAt) {
         ASSERT_TRUE(ball);
         EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->IsSimulated());
         EXPECT_EQ(ball->transform().position().xy(), touchedAt);
         EXPECT_TRUE(Physics2D::OverlapCircleAll(touchedAt, 0.3f).size() == 1);  // the ground only
       }},
      {"destroy the other", [](PhysicsScene& w, GameObject&, GameObject& ball) { w.scene.Destroy(ball); },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) { EXPECT_EQ(ball, nullptr); }},
      {"destroy itself", [](PhysicsScene& w, GameObject& ground, GameObject&) { w.scene.Destroy(ground); },
       [](PhysicsScene&, GameObject* ground, GameObject* ball, Vec2) {
         EXPECT_EQ(ground, nullptr);
         EXPECT_LT(ball->transform().position().y, -2.0f);  // nothing holds it now
       }},
      {"switch itself off", [](PhysicsScene&, GameObject& ground, GameObject&) { ground.SetActive(false); },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) { EXPECT_LT(ball->transform().position().y, -2.0f); }},
      {"make the other static",
       [](PhysicsScene&, GameObject&, GameObject& ball) {
         ball.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
       },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2 touchedAt) {
         EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->velocity(), Vec2{});
         EXPECT_NEAR(ball->transform().position().y, touchedAt.y, 1e-4f);
       }},
      {"make the other heavy",
       [](PhysicsScene&, GameObject&, GameObject& ball) { ball.GetComponent<Rigidbody2D>()->SetMass(100); },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) {
         EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->mass(), 100.0f);
         // The same push moves a hundredfold mass a hundredth as fast.
         ball->GetComponent<Rigidbody2D>()->AddForce({100, 0}, ForceMode2D::Impulse);
         EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 0.01f);
       }},
      {"push the other away",
       [](PhysicsScene&, GameObject&, GameObject& ball) {
         ball.GetComponent<Rigidbody2D>()->AddForce({6, 0}, ForceMode2D::Impulse);
       },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) { EXPECT_GT(ball->transform().position().x, 1.0f); }},
      {"move the other",
       [](PhysicsScene&, GameObject&, GameObject& ball) {
         // The ground ends at x = 1, so at 5 there is nothing under the ball.
         ball.transform().SetPosition({5, 0});
       },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) {
         EXPECT_EQ(ball->transform().position().x, 5.0f);
         EXPECT_LT(ball->transform().position().y, -2.0f);  // fell from there, past the ground's end
       }},
      {"turn itself into a trigger",
       [](PhysicsScene&, GameObject& ground, GameObject&) { ground.GetComponent<BoxCollider2D>()->SetIsTrigger(true); },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2) { EXPECT_LT(ball->transform().position().y, -2.0f); }},
      {"switch the other off and on again",
       [](PhysicsScene&, GameObject&, GameObject& ball) {
         ball.SetActive(false);
         ball.SetActive(true);
       },
       [](PhysicsScene&, GameObject*, GameObject* ball, Vec2 touchedAt) {
         EXPECT_NEAR(ball->transform().position().y, touchedAt.y, 0.05f);  // came back at rest, on the ground
       }},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene world;
    GameObject& ground = world.Block("ground", {0, -1}, {2, 0.5f});
    GameObject& ball = world.Ball("ball", {0, 0});
    // These turn null when their object is destroyed, where the plain references above would
    // dangle.
    Ref<GameObject> groundRef = &ground, ballRef = &ball;
    Vec2 touchedAt;
    bool acted = false;
    auto& log = ground.AddComponent<ContactLog>();
    log.onCollisionEnter = [&](const Collision2D& hit) {
      // The ball can touch again, as when it is switched off and on; without this flag the act
      // would be repeated.
      if (acted) return;
      acted = true;
      touchedAt = hit.gameObject->transform().position().xy();
      c.act(world, ground, *hit.gameObject);
    };
    world.Step(90);
    // Had the ball not landed, the checks would judge a scene that nothing had changed.
    ASSERT_TRUE(acted);
    c.check(world, groundRef.get(), ballRef.get(), touchedAt);
  }
}

// Contacts are dispatched after the step, before the routines of the same frame.
TEST(PhysicsContactWaits, AWaitBegunInAContactCallbackEndsInTheNextFrame) {
  // Zero seconds and a true condition leave nothing to wait for, yet both must take a frame just
  // as NextFrame does, even though the routines of the current frame are still to run.
  enum class Kind { NextFrame, ZeroSeconds, TrueCondition };
  // The lambda captures nothing; the kind and the pointer are parameters, which are copied into
  // the coroutine's frame, so a suspended routine does not depend on the lambda object.
  auto shortestWait = [](Kind kind, std::int64_t* endedInFrame) -> Routine {
    if (kind == Kind::NextFrame)
      co_await Wait::NextFrame();
    else if (kind == Kind::ZeroSeconds)
      co_await Wait::Seconds(0.0f);
    else
      co_await Wait::Until([] { return true; });
    *endedInFrame = Time::FrameCount();
  };
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "collision");
    PhysicsScene world;
    auto& floor = world.Block("floor", {0, -1}, {2, 0.5f});
    floor.GetComponent<BoxCollider2D>()->SetIsTrigger(trigger);
    auto& log = floor.AddComponent<ContactLog>();
    world.Ball("ball", {0, 0});
    std::int64_t beganInFrame = 0;
    std::int64_t endedInFrame[3] = {};
    auto begin = [&] {
      // Zero means not begun. A later contact must not start more waits or overwrite the frame.
      if (beganInFrame) return;
      beganInFrame = Time::FrameCount();
      for (Kind kind : {Kind::NextFrame, Kind::ZeroSeconds, Kind::TrueCondition})
        log.StartRoutine(shortestWait(kind, &endedInFrame[static_cast<int>(kind)]));
    };
    log.onCollisionEnter = [&](const Collision2D&) { begin(); };
    log.onTriggerEnter = [&](Collider2D&) { begin(); };
    world.Step(60);
    ASSERT_NE(beganInFrame, 0);
    // A wait that did not end leaves its 0 here and fails the comparison.
    for (std::int64_t ended : endedInFrame) EXPECT_EQ(ended, beganInFrame + 1);
  }
}

TEST_F(PhysicsTest, APartySwitchedOffByAHandlerHearsTheContactAtHandButNoLaterOne) {
  // The ball lands on the seam: two contacts begin in the same step.
  auto& ball = Ball("ball", {0, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  // The blocks span x = -2 to 0 and 0 to 2, so they meet right under the ball's centre.
  std::vector<ContactLog*> blocks = {&Block("left", {-1, -1}, {2, 0.5f}).AddComponent<ContactLog>(),
                                     &Block("right", {1, -1}, {2, 0.5f}).AddComponent<ContactLog>()};
  for (ContactLog* block : blocks) block->onCollisionEnter = [&](const Collision2D&) { ball.SetActive(false); };

  Step(60);

  // Whichever contact is dispatched first switches the ball off. The ball still hears that one and
  // misses the second, while each block hears its own.
  EXPECT_EQ(ballLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(blocks[0]->Count("CollisionEnter"), 1);
  EXPECT_EQ(blocks[1]->Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, SwitchingAnObjectOffEndsItsContactsForTheOtherSideOnly) {
  auto& groundLog = Block("ground", {0, -1}, {4, 0.5f}).AddComponent<ContactLog>();
  auto& ball = Ball("ball", {0, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  Step(60);
  ASSERT_EQ(groundLog.Count("CollisionEnter"), 1);
  groundLog.entries.clear();
  ballLog.entries.clear();

  // The ground learns of the end in the next Step, and without contact points; the ball's own log
  // stays empty.
  ball.SetActive(false);
  Step();
  ASSERT_EQ(groundLog.entries.size(), 1u);
  EXPECT_EQ(groundLog.entries[0].kind, "CollisionExit");
  EXPECT_TRUE(groundLog.entries[0].points.empty());
  EXPECT_TRUE(ballLog.entries.empty());

  // Reused at once, as a pool does: the end of the old life's contact is not
  // the new life's business.
  ball.SetActive(true);
  Step(10);
  groundLog.entries.clear();
  ballLog.entries.clear();
  // No Step lies between the two calls, so the end of the old contact and the beginning of the new
  // one are both delivered by the next Step.
  ball.SetActive(false);
  ball.SetActive(true);
  Step();
  auto kinds = [](const ContactLog& log) {
    std::vector<std::string> out;
    for (auto& e : log.entries) out.push_back(e.kind);
    return out;
  };
  // The ball hears only of the contact made since it came back. For the ground one contact ended
  // and another began, and the end must come first.
  EXPECT_THAT(kinds(ballLog), ElementsAre("CollisionEnter"));
  EXPECT_THAT(kinds(groundLog), ElementsAre("CollisionExit", "CollisionEnter"));
}

}  // namespace
}  // namespace physics_test
