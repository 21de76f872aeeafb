/*
 * Describes the physics components to the content loader and turns shapes drawn in maps into
 * colliders. Members listed with Property or Accessor are read through a getter and written
 * through a setter, so a loaded value takes the same path as a change made in code. ColliderFields
 * holds what the four collider types share, and each registration adds its own shape on top.
 * MakeCollider is handed over at the end as the default maker of colliders.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/content/MapShapes.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bs::content {

// Makes a material an object in data, such as {"friction": 0.2, "bounciness": 0.5}. The
// specialization must stand before ColliderFields is instantiated, because that code uses the
// material as a field type.
template <>
struct RecordDescription<PhysicsMaterial2D> {
  static void Describe(TypeBuilder<PhysicsMaterial2D>& d) {
    d.Field("friction", &PhysicsMaterial2D::friction).Field("bounciness", &PhysicsMaterial2D::bounciness);
  }
};

namespace {

template <class C>
void ColliderFields(TypeBuilder<C>& d) {
  // With no material set, the getter gives a default PhysicsMaterial2D instead of following a null
  // pointer. The setter wraps the value in a new const object on each write, so two colliders
  // loaded with equal numbers do not share one material.
  d.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
      .template Accessor<PhysicsMaterial2D>(
          "sharedMaterial", [](const C& c) { return c.sharedMaterial() ? *c.sharedMaterial() : PhysicsMaterial2D{}; },
          [](C& c, PhysicsMaterial2D m) { c.SetSharedMaterial(std::make_shared<const PhysicsMaterial2D>(m)); });
}

Component* MakeCollider(GameObject& object, const MapShape& shape, std::string& error) {
  switch (shape.kind) {
    case MapShape::Kind::Box: {
      auto& box = object.AddComponent<BoxCollider2D>();
      box.SetOffset(shape.offset);
      box.SetSize(shape.size);
      return &box;
    }
    case MapShape::Kind::Circle: {
      auto& circle = object.AddComponent<CircleCollider2D>();
      circle.SetOffset(shape.offset);
      circle.SetRadius(shape.radius);
      return &circle;
    }
    case MapShape::Kind::Polygon: {
      auto& polygon = object.AddComponent<PolygonCollider2D>();
      polygon.SetPoints(shape.points);
      return &polygon;
    }
    case MapShape::Kind::Edge: {
      auto& edge = object.AddComponent<EdgeCollider2D>();
      edge.SetPoints(shape.points);
      return &edge;
    }
  }
  error = "unknown shape";
  return nullptr;
}

}  // namespace

void RegisterPhysicsComponents() {
  DescribeEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                    {"Kinematic", RigidbodyType2D::Kinematic},
                                                    {"Static", RigidbodyType2D::Static}});
  RegisterComponent<Rigidbody2D>("Rigidbody2D", [](TypeBuilder<Rigidbody2D>& d) {
    d.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Property("linearDrag", &Rigidbody2D::linearDrag, &Rigidbody2D::SetLinearDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Property("continuousCollision", &Rigidbody2D::continuousCollision, &Rigidbody2D::SetContinuousCollision);
  });
  RegisterComponent<BoxCollider2D>("BoxCollider2D", [](TypeBuilder<BoxCollider2D>& d) {
    ColliderFields(d);
    d.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
  });
  RegisterComponent<CircleCollider2D>("CircleCollider2D", [](TypeBuilder<CircleCollider2D>& d) {
    ColliderFields(d);
    d.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
  });
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D", [](TypeBuilder<PolygonCollider2D>& d) {
    ColliderFields(d);
    d.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
  });
  RegisterComponent<EdgeCollider2D>("EdgeCollider2D", [](TypeBuilder<EdgeCollider2D>& d) {
    ColliderFields(d);
    d.Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);
  });
  RegisterComponent<HingeJoint2D>("HingeJoint2D", [](TypeBuilder<HingeJoint2D>& d) {
    // The joint works with a plain pointer while the loader fills a Ref, so the accessor converts
    // both ways; an empty Ref passes null to SetConnectedBody.
    d.template Accessor<Ref<Rigidbody2D>>(
         "connectedBody", [](const HingeJoint2D& j) { return Ref<Rigidbody2D>(j.connectedBody()); },
         [](HingeJoint2D& j, Ref<Rigidbody2D> body) { j.SetConnectedBody(body.get()); })
        .Property("anchor", &HingeJoint2D::anchor, &HingeJoint2D::SetAnchor)
        .Property("connectedAnchor", &HingeJoint2D::connectedAnchor, &HingeJoint2D::SetConnectedAnchor)
        .Property("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
                  &HingeJoint2D::SetAutoConfigureConnectedAnchor)
        .Property("enableCollision", &HingeJoint2D::enableCollision, &HingeJoint2D::SetEnableCollision);
    // The cast fixes the type to a HingeJoint2D method taking a bool, which also settles the
    // choice if the name is overloaded or inherited.
    d.Method("SetEnabled", static_cast<void (HingeJoint2D::*)(bool)>(&HingeJoint2D::SetEnabled));
  });
  SetDefaultColliderMaker(MakeCollider);
}

}  // namespace bs::content
