/*
 * Implements the helpers shared by the physics tests: a small engine with physics, builders for
 * balls and blocks, and a component that logs collision and trigger callbacks. A callback is
 * stored as an entry and noted in the optional journal before any handler runs, so a handler
 * already finds its own event in the log.
 */
#include "PhysicsFixture.h"

namespace physics_test {

using namespace bs;

std::shared_ptr<const PhysicsMaterial2D> Material(float friction, float bounciness) {
  return std::make_shared<const PhysicsMaterial2D>(PhysicsMaterial2D{friction, bounciness});
}

// Members are built in the order of their declaration, so the engine exists when scene is bound to
// its active scene. They end in reverse: the physics system goes before the engine and its scenes.
PhysicsScene::PhysicsScene(PhysicsSettings settings) : physics(settings), scene(engine.scenes().active()) {
  engine.AddSystem(physics);
}

void PhysicsScene::Step(int steps) {
  // A frame as long as the fixed step runs exactly one step, so tests can turn step counts into
  // time and distance.
  for (int i = 0; i < steps; ++i) engine.RunFrame(engine.settings().fixedDeltaTime);
}

GameObject& AddBall(Scene& scene, std::string name, Vec2 at, float radius) {
  GameObject& go = scene.CreateObject(std::move(name));
  // Placed before the components are added, so the body starts here instead of being moved here.
  go.transform().SetPosition(at);
  go.AddComponent<Rigidbody2D>();
  go.AddComponent<CircleCollider2D>().SetRadius(radius);
  return go;
}

GameObject& AddBlock(Scene& scene, std::string name, Vec2 at, Vec2 size) {
  GameObject& go = scene.CreateObject(std::move(name));
  go.transform().SetPosition(at);
  go.AddComponent<BoxCollider2D>().SetSize(size);
  return go;
}

int ContactLog::Count(std::string_view kind) const {
  int n = 0;
  for (auto& e : entries) n += e.kind == kind;
  return n;
}

// Returns the newest entry of that kind, or null if there is none. The pointer leads into entries,
// so the next recorded callback may invalidate it.
const ContactLog::Entry* ContactLog::Last(std::string_view kind) const {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

void ContactLog::Note(const std::string& kind, const std::string& other) {
  // The journal belongs to the caller and must outlive this component; several logs sharing one
  // show the order of events across objects.
  if (journal_) journal_->push_back(gameObject().name() + " " + kind + " " + other);
}

ContactLog::Entry ContactLog::FromCollision(const char* kind, const Collision2D& c) {
  // The name and contact points are copied so that they last beyond the callback. The body and
  // collider stay raw pointers, which dangle once their object is destroyed.
  Entry e{kind,       c.gameObject->name(), {c.contacts.begin(), c.contacts.end()}, c.relativeVelocity, c.rigidbody,
          c.collider, c.otherCollider};
  Note(e.kind, e.other);
  return e;
}

void ContactLog::OnCollisionEnter2D(const Collision2D& c) {
  entries.push_back(FromCollision("CollisionEnter", c));
  if (onCollisionEnter) onCollisionEnter(c);
}

void ContactLog::OnCollisionExit2D(const Collision2D& c) { entries.push_back(FromCollision("CollisionExit", c)); }

void ContactLog::OnTriggerEnter2D(Collider2D& other) {
  entries.push_back({"TriggerEnter", other.gameObject().name(), {}, {}, other.attachedRigidbody(), &other, nullptr});
  Note("TriggerEnter", other.gameObject().name());
  if (onTriggerEnter) onTriggerEnter(other);
}

void ContactLog::OnTriggerExit2D(Collider2D& other) {
  entries.push_back({"TriggerExit", other.gameObject().name(), {}, {}, other.attachedRigidbody(), &other, nullptr});
  Note("TriggerExit", other.gameObject().name());
}

}  // namespace physics_test
