/*
 * Turns the state of a Box2D world into lines and points in world space, each tagged with a
 * DebugKind. Collect empties the frame and refills it from the world's body, joint and contact
 * lists, with Outline drawing the fixtures. It does not look at enabled_ itself, so that test is
 * left to the caller.
 */
#include "platform/physics/PhysicsDebugView.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>

namespace bs {
namespace {

constexpr int kCircleSegments = 16;

Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// The sensor test comes first, so a trigger looks the same on any type of body. Sleep is told
// apart for dynamic bodies only.
DebugKind KindOf(const b2Body& body, const b2Fixture& fixture) {
  if (fixture.IsSensor()) return DebugKind::Trigger;
  switch (body.GetType()) {
    case b2_staticBody:
      return DebugKind::StaticShape;
    case b2_kinematicBody:
      return DebugKind::KinematicShape;
    case b2_dynamicBody:
      break;
  }
  return body.IsAwake() ? DebugKind::DynamicShape : DebugKind::SleepingShape;
}

void Outline(const b2Fixture& fixture, const b2Transform& xf, DebugKind kind, std::vector<PhysicsDebugLine>& out) {
  // Shape vertices are in the body's frame; the transform is applied here, so the cases below can
  // work in local coordinates.
  auto line = [&](b2Vec2 a, b2Vec2 b) { out.push_back({V(b2Mul(xf, a)), V(b2Mul(xf, b)), kind}); };
  const b2Shape* shape = fixture.GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      auto* circle = static_cast<const b2CircleShape*>(shape);
      b2Vec2 prev = circle->m_p + b2Vec2{circle->m_radius, 0};
      // Starts at 1 because prev already holds the point at angle 0. Steps are 22.5 degrees: i = 4
      // reaches the top of the circle and i = 16 closes it.
      for (int i = 1; i <= kCircleSegments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
        b2Vec2 next = circle->m_p + circle->m_radius * b2Vec2{std::cos(a), std::sin(a)};
        line(prev, next);
        prev = next;
      }
      line(circle->m_p, circle->m_p + b2Vec2{circle->m_radius, 0});  // shows the spin
      break;
    }
    case b2Shape::e_polygon: {
      auto* polygon = static_cast<const b2PolygonShape*>(shape);
      // The remainder closes the outline: with four vertices, i = 3 joins vertex 3 to vertex 0.
      for (int i = 0; i < polygon->m_count; ++i)
        line(polygon->m_vertices[i], polygon->m_vertices[(i + 1) % polygon->m_count]);
      break;
    }
    case b2Shape::e_edge: {
      auto* edge = static_cast<const b2EdgeShape*>(shape);
      line(edge->m_vertex1, edge->m_vertex2);
      break;
    }
    case b2Shape::e_chain: {
      auto* chain = static_cast<const b2ChainShape*>(shape);
      // No closing line is needed: Box2D stores a looped chain with its first vertex repeated at
      // the end.
      for (int i = 1; i < chain->m_count; ++i) line(chain->m_vertices[i - 1], chain->m_vertices[i]);
      break;
    }
    case b2Shape::e_typeCount:
      break;
  }
}

}  // namespace

void PhysicsDebugView::SetEnabled(bool on) {
  enabled_ = on;
  // Without this, the last collected frame would remain after switching off.
  if (!on) {
    frame_.lines.clear();
    frame_.points.clear();
  }
}

void PhysicsDebugView::Collect(const b2World& world) {
  frame_.lines.clear();
  frame_.points.clear();
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsEnabled()) continue;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      Outline(*f, body->GetTransform(), KindOf(*body, *f), frame_.lines);
  }
  for (const b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
    auto* joint = const_cast<b2Joint*>(j);  // the body getters are not const
    Vec2 a = V(joint->GetAnchorA()), b = V(joint->GetAnchorB());
    // The path runs from body A through both anchors to body B. The middle line has no length
    // while the anchors coincide, so a visible one shows the joint being pulled apart.
    frame_.lines.push_back({V(joint->GetBodyA()->GetPosition()), a, DebugKind::Joint});
    frame_.lines.push_back({a, b, DebugKind::Joint});
    frame_.lines.push_back({b, V(joint->GetBodyB()->GetPosition()), DebugKind::Joint});
    frame_.points.push_back({a, DebugKind::Joint});
  }
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    // Box2D lists a contact as soon as the enlarged bounding boxes overlap, so the shapes may not
    // be touching yet.
    if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    b2WorldManifold manifold;
    c->GetWorldManifold(&manifold);
    // Box2D fills in only the first pointCount world points; the rest must not be read.
    for (int i = 0; i < c->GetManifold()->pointCount; ++i)
      frame_.points.push_back({V(manifold.points[i]), DebugKind::ContactPoint});
  }
}

}  // namespace bs
