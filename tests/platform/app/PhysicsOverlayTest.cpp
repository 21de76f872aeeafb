/*
 * Runs a box collider through the engine with the overlay off, on and off again, and reads the
 * queued debug lines after each stretch.
 */
#include <gtest/gtest.h>

#include "platform/app/PhysicsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

TEST(PhysicsOverlayTest, DrawsTheCollidersOnlyWhileSwitchedOn) {
  bs::Engine engine;
  bs::PhysicsSystem physics;
  bs::PhysicsOverlay overlay(physics);
  engine.AddSystem(physics);
  engine.AddSystem(overlay);
  auto& box = engine.scenes().active().CreateObject("box");
  box.AddComponent<bs::Rigidbody2D>();
  box.AddComponent<bs::BoxCollider2D>();

  engine.RunFrame(1 / 60.f);
  EXPECT_TRUE(bs::QueuedDebugLines().empty());
  overlay.Toggle();
  engine.RunFrames(2);
  EXPECT_GE(bs::QueuedDebugLines().size(), 4u);  // the box's outline
  overlay.Toggle();
  // Drops what the frames with the overlay on had queued, or the last check would count those
  // lines.
  bs::ClearDebugLines();
  engine.RunFrames(2);
  EXPECT_TRUE(bs::QueuedDebugLines().empty());
  // Both systems are destroyed before the engine, being declared after it, so they are taken out
  // first.
  engine.RemoveSystem(overlay);
  engine.RemoveSystem(physics);
}

}  // namespace
