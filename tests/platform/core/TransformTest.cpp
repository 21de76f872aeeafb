/*
 * Builds small object hierarchies in an engine's active scene, writes placements on one side,
 * local or world, and reads them back on the other. The expected values are worked out by hand, so
 * comparisons allow 1e-4 of float error.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {

void ExpectNear(bs::Vec3 a, bs::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct TransformTest : ::testing::Test {
  // Must stay declared before scene, which refers into it: members are initialised in declaration
  // order.
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
};

TEST_F(TransformTest, WorldPlacementComposesTheParentChain) {
  auto& parent = scene.CreateObject("parent");
  parent.transform().SetLocalPosition({2, 1, 5});
  parent.transform().SetLocalRotation(90);
  parent.transform().SetLocalScale({2, 2, 1});
  auto& child = scene.CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 1});
  child.transform().SetLocalRotation(10);

  // Scale, then rotate, then move: (1, 0, 1) scaled is (2, 0, 1), turned 90 degrees is (0, 2, 1),
  // plus the parent's (2, 1, 5) is (2, 3, 6).
  ExpectNear(child.transform().position(), {2, 3, 6});
  EXPECT_NEAR(child.transform().rotation(), 100, 1e-4f);
  ExpectNear(child.transform().lossyScale(), {2, 2, 1});

  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().position(), {0, 0, 0});
  // The way back: the offset from the parent is (-2, -1), turned by -90 degrees it is (-1, 2), and
  // halved its x is -0.5.
  EXPECT_NEAR(child.transform().localPosition().x, -0.5f, 1e-4f);
}

TEST_F(TransformTest, MirroredParentFlipsChildPositions) {
  auto& parent = scene.CreateObject("mirrored");
  parent.transform().SetLocalScale({-1, 1, 1});
  auto& child = scene.CreateObject("muzzle", &parent.transform());
  child.transform().SetLocalPosition({1.5f, 0.5f, 0});
  ExpectNear(child.transform().position(), {-1.5f, 0.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacement) {
  auto& a = scene.CreateObject("a");
  a.transform().SetLocalPosition({3, 0, 0});
  a.transform().SetLocalRotation(45);
  auto& b = scene.CreateObject("b");
  b.transform().SetLocalPosition({1, 1, 0});
  b.transform().SetLocalRotation(30);
  // The local values are recomputed to cancel a's: 30 - 45 = -15 degrees under a is still 30 in
  // the world.
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 1, 0});
  EXPECT_NEAR(b.transform().rotation(), 30, 1e-4f);
  b.transform().SetParent(nullptr);
  ExpectNear(b.transform().position(), {1, 1, 0});
  EXPECT_NEAR(b.transform().rotation(), 30, 1e-4f);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
  auto& a = scene.CreateObject("a");
  auto& b = scene.CreateObject("b", &a.transform());
  bs::LogCapture log;
  // Accepting this would close a loop in the parent chain, so a stays a root.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheObject) {
  auto& off = scene.CreateObject("off");
  off.SetActive(false);
  auto& obj = scene.CreateObject("obj");
  obj.transform().SetParent(&off.transform());
  EXPECT_FALSE(obj.activeInHierarchy());
}

}  // namespace
