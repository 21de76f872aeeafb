/*
 * Checks the frame of lines and points that the physics debug view fills. One small world, holding
 * a static block, a trigger, a ball and a hinged lamp, is stepped with the view off, then on, then
 * off again, and the frame is read after each change.
 */
#include <map>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsDebugView.h"

namespace physics_test {
namespace {

using namespace bs;

std::map<DebugKind, int> LinesByKind(const PhysicsDebugFrame& frame) {
  std::map<DebugKind, int> count;
  for (auto& l : frame.lines) ++count[l.kind];
  return count;
}

TEST_F(PhysicsTest, TheDebugViewOutlinesShapesJointsAndContactsWhileSwitchedOn) {
  Block("ground", {0, -1}, {4, 0.5f});
  Block("sensor", {3, 3}, {1, 1}).GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Ball("ball", {0, 0});
  auto& lamp = Ball("lamp", {-3, 2});
  lamp.AddComponent<HingeJoint2D>().SetAnchor({0, 1});
  auto& view = physics.debugView();
  // The ball has 0.5 m to fall to the ground's top at y = -0.75, which takes 16 steps, so it is
  // already touching when the view goes on.
  Step(20);
  EXPECT_TRUE(view.frame().lines.empty());

  view.SetEnabled(true);
  Step();
  auto lines = LinesByKind(view.frame());
  EXPECT_EQ(lines[DebugKind::StaticShape], 4);
  EXPECT_EQ(lines[DebugKind::Trigger], 4);
  // Either disc may have fallen asleep, so both kinds are summed; a kind with no lines reads as 0
  // from the map.
  EXPECT_EQ(lines[DebugKind::DynamicShape] + lines[DebugKind::SleepingShape], 2 * 17);  // two discs
  EXPECT_EQ(lines[DebugKind::Joint], 3);
  bool groundCorner = false;
  for (auto& l : view.frame().lines)
    groundCorner |= l.kind == DebugKind::StaticShape && std::abs(l.from.x) == 2.0f && l.from.y == -0.75f;
  EXPECT_TRUE(groundCorner);  // world space
  int contacts = 0;
  for (auto& p : view.frame().points) {
    if (p.kind != DebugKind::ContactPoint) continue;
    ++contacts;
    EXPECT_NEAR(p.position.y, -0.75f, 0.02f);
  }
  EXPECT_EQ(contacts, 1);

  view.SetEnabled(false);
  // Switching off empties the frame at once, without waiting for a step.
  EXPECT_TRUE(view.frame().lines.empty());
  Step();
  EXPECT_TRUE(view.frame().lines.empty());
}

}  // namespace
}  // namespace physics_test
