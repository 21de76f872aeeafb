#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {

std::shared_ptr<const bs::PhysicsMaterial2D> Material(float friction, float bounciness);

// A dynamic disc.
bs::GameObject& AddBall(bs::Scene& scene, std::string name, bs::Vec2 at, float radius = 0.25f);
// A box without a body of its own: static.
bs::GameObject& AddBlock(bs::Scene& scene, std::string name, bs::Vec2 at, bs::Vec2 size);

// An engine with a physics system and helpers to build small worlds.
// Step() runs frames of exactly one fixed step each.
class PhysicsScene {
 public:
  explicit PhysicsScene(bs::PhysicsSettings settings = {});

  bs::Engine engine;
  bs::PhysicsSystem physics;
  bs::Scene& scene;

  void Step(int steps = 1);
  bs::GameObject& Ball(std::string name, bs::Vec2 at, float radius = 0.25f) {
    return AddBall(scene, std::move(name), at, radius);
  }
  bs::GameObject& Block(std::string name, bs::Vec2 at, bs::Vec2 size) {
    return AddBlock(scene, std::move(name), at, size);
  }
};

struct PhysicsTest : ::testing::Test, PhysicsScene {
  ~PhysicsTest() override { bs::ProjectSettings::Reset(); }
};

// Records the physics callbacks its object receives, optionally into a
// journal shared by several objects ("<self> <Kind> <other>").
class ContactLog : public bs::Component {
 public:
  explicit ContactLog(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

  struct Entry {
    std::string kind;   // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
    std::string other;  // the other object's name
    std::vector<bs::ContactPoint2D> points;
    bs::Vec2 relativeVelocity;
    bs::Rigidbody2D* rigidbody = nullptr;
    bs::Collider2D* collider = nullptr;
    bs::Collider2D* otherCollider = nullptr;
  };

  std::vector<Entry> entries;
  std::function<void(const bs::Collision2D&)> onCollisionEnter;
  std::function<void(bs::Collider2D&)> onTriggerEnter;

  int Count(std::string_view kind) const;
  const Entry* Last(std::string_view kind) const;

  void OnCollisionEnter2D(const bs::Collision2D& c) override;
  void OnCollisionExit2D(const bs::Collision2D& c) override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
  void OnTriggerExit2D(bs::Collider2D& other) override;

 private:
  void Note(const std::string& kind, const std::string& other);
  Entry FromCollision(const char* kind, const bs::Collision2D& c);
  std::vector<std::string>* journal_;
};

}  // namespace physics_test
