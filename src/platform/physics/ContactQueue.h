#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace bs {

class Collider2D;
class Rigidbody2D;

// Collects the contacts that begin and end while the world steps (the world
// is locked then, so nothing may change it) and delivers them afterwards.
//
// Delivery, once per step: events go in the order the world reported them.
// Each event goes first to the objects of fixture A's collider, then to B's:
// to the collider's object and, when its body is on an ancestor, to that
// object too; on each object, to every enabled component in order. Who
// receives is settled when the event's turn comes: a party receives it if its
// collider still exists, is enabled on an active object not marked for
// destruction, and has not left and rejoined the world since the event was
// queued. So a handler that switches off the other party does not take this
// event from it, but does take every later one. An event with a destroyed
// collider is skipped. Events raised during delivery (a handler switching an
// object off ends its contacts) wait for the next step.
class ContactQueue final : public b2ContactListener {
 public:
  ContactQueue();

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  void Deliver();

 private:
  enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  struct Event {
    Kind kind;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;  // as they were when the event happened
    std::uint32_t epochA = 0, epochB = 0;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;  // from A towards B
    Vec2 velocityA, velocityB;
  };

  void Queue(b2Contact* contact, bool begin);
  void DeliverOne(const Event& e);
  void Notify(Collider2D& self, Collider2D& other, Rigidbody2D* selfBody, Rigidbody2D* otherBody, const Event& e,
              bool selfIsA);

  std::vector<Event> pending_;
  std::vector<Event> delivering_;
};

}  // namespace bs
