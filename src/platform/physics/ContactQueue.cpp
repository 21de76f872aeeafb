/*
 * Turns the contact callbacks of a world step into enter and exit calls on components. Queue
 * copies what a handler may need into an Event while the contact is still valid, and Deliver,
 * which belongs after the step, replays the events in order. DeliverOne decides which sides
 * receive, and Notify builds the view each of them gets. The two vectors trade places at each
 * delivery, so a handler can cause new events without changing the list being walked.
 */
#include "platform/physics/ContactQueue.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bs {
namespace {

Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// An event queued at epoch 3 is refused once the collider has rejoined the world and counts 4.
bool Receives(const Collider2D& c, std::uint32_t epoch) {
  const GameObject& go = c.gameObject();
  return c.epoch() == epoch && c.enabled() && go.activeInHierarchy() && !go.isDestroyed();
}

// Every enabled component of the object, by index: handlers may add components.
template <class Call>
void ForEachReceiver(GameObject& go, Call call) {
  const auto& components = go.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->enabled() && c->awoken()) call(*c);
  }
}

}  // namespace

ContactQueue::ContactQueue() {
  pending_.reserve(64);
  delivering_.reserve(64);
}

void ContactQueue::BeginContact(b2Contact* contact) { Queue(contact, true); }
void ContactQueue::EndContact(b2Contact* contact) { Queue(contact, false); }

void ContactQueue::Queue(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = Collider2D::FromFixture(fa);
  Collider2D* b = Collider2D::FromFixture(fb);
  if (!a || !b) return;
  Event e;
  // One sensor in the pair is enough to make it a trigger event for both sides.
  bool trigger = fa->IsSensor() || fb->IsSensor();
  e.kind =
      trigger ? (begin ? Kind::TriggerEnter : Kind::TriggerExit) : (begin ? Kind::CollisionEnter : Kind::CollisionExit);
  e.a = a;
  e.b = b;
  e.epochA = a->epoch();
  e.epochB = b->epoch();
  e.bodyA = a->attachedRigidbody();
  e.bodyB = b->attachedRigidbody();
  // Box2D reports a beginning contact before the solver answers it, so on enter these are the
  // approach velocities, not those after the bounce.
  e.velocityA = V(fa->GetBody()->GetLinearVelocity());
  e.velocityB = V(fb->GetBody()->GetLinearVelocity());
  // Sensor contacts have no manifold points and exits are delivered without any, so pointCount
  // stays 0 for both.
  if (begin && !trigger) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = V(world.points[i]);
    e.normal = V(world.normal);
  }
  pending_.push_back(e);
}

void ContactQueue::Deliver() {
  if (pending_.empty()) return;
  delivering_.swap(pending_);  // what handlers cause now waits in pending_
  for (const Event& e : delivering_) DeliverOne(e);
  delivering_.clear();
}

void ContactQueue::DeliverOne(const Event& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b) return;
  bool toA = Receives(*a, e.epochA);
  bool toB = Receives(*b, e.epochB);
  if (toA) Notify(*a, *b, e.bodyA.get(), e.bodyB.get(), e, true);
  // The references are read again because A's handlers may have destroyed either collider; B's
  // call is then dropped.
  if (toB && (a = e.a.get()) && (b = e.b.get())) Notify(*b, *a, e.bodyB.get(), e.bodyA.get(), e, false);
}

void ContactQueue::Notify(Collider2D& self, Collider2D& other, Rigidbody2D* body, Rigidbody2D* otherBody,
                          const Event& e, bool selfIsA) {
  GameObject& own = self.gameObject();
  // Stays null when the body sits on the collider's own object, which would otherwise get each
  // call twice.
  GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;

  auto deliver = [&](auto call) {
    ForEachReceiver(own, call);
    if (bodyObject) ForEachReceiver(*bodyObject, call);
  };

  switch (e.kind) {
    case Kind::TriggerEnter:
      deliver([&](Component& c) { c.OnTriggerEnter2D(other); });
      return;
    case Kind::TriggerExit:
      deliver([&](Component& c) { c.OnTriggerExit2D(other); });
      return;
    case Kind::CollisionEnter:
    case Kind::CollisionExit:
      break;
  }

  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.rigidbody = otherBody;
  collision.otherRigidbody = body;
  collision.gameObject = &other.gameObject();
  // With A moving at (3, 0) and B at rest, A is told (-3, 0) and B is told (3, 0).
  collision.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  Vec2 normal = selfIsA ? -e.normal : e.normal;  // towards self
  for (int i = 0; i < e.pointCount; ++i) collision.contacts.Add({e.points[i], normal});
  if (e.kind == Kind::CollisionEnter)
    deliver([&](Component& c) { c.OnCollisionEnter2D(collision); });
  else
    deliver([&](Component& c) { c.OnCollisionExit2D(collision); });
}

}  // namespace bs
