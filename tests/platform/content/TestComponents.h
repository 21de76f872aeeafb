#pragma once

// Small components that exercise every kind of data field, registered once
// for all content tests.

#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/MapShapes.h"
#include "platform/core/Component.h"

namespace test {

enum class Mode { Idle, Patrol, Chase };

struct Stats {
  int hp = 1;
  float armor = 0;
  std::vector<int> drops;
  static void Describe(bs::content::TypeBuilder<Stats>& d);
};

class Probe : public bs::Component {
 public:
  static void Describe(bs::content::TypeBuilder<Probe>& d);

  int count = 0;
  float speed = 1;
  bool on = false;
  std::string label;
  Mode mode = Mode::Idle;
  bs::Vec2 direction;
  bs::Vec3 offset;
  bs::Color tint;
  bs::Ref<bs::GameObject> target;
  bs::Ref<Probe> buddy;
  const bs::ObjectTemplate* spawn = nullptr;
  std::string sprite;
  std::string clip;
  std::vector<float> weights;
  std::vector<bs::Ref<bs::GameObject>> targets;
  Stats stats;
  std::vector<Stats> waves;
  bs::WiredEvent onHit;

  void Ping() { ++pings; }
  void Add(int n) { total += n; }
  void Say(std::string text) { said = std::move(text); }
  int pings = 0;
  int total = 0;
  std::string said;

 private:
  int secret_ = 0;  // described through the static member, like a private field of game code

 public:
  int secret() const { return secret_; }
};

// A second type, to tell components apart in references; its other data sits
// behind setters, as in components that act on every change.
class Marker : public bs::Component {
 public:
  std::string note;

  float width() const { return width_; }
  void SetWidth(float width) {
    width_ = width;
    ++widthSets;
  }
  Probe* partner() const { return partner_.get(); }
  void SetPartner(Probe* partner) { partner_ = partner; }
  int widthSets = 0;

 private:
  float width_ = 1;
  bs::Ref<Probe> partner_;
};

// A type with a check for validate: it cannot work without its key.
class Keeper : public bs::Component {
 public:
  bs::Ref<bs::GameObject> key;
};

// What the map loader's colliders become in tests.
class TestCollider : public bs::Component {
 public:
  bs::content::MapShape shape;
  bool isTrigger = false;
};

// Registers the types above and makes map shapes into TestColliders.
void RegisterTestComponents();
bs::Component* MakeTestCollider(bs::GameObject& object, const bs::content::MapShape& shape, std::string& error);

}  // namespace test
