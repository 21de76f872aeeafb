#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/HingeJoint2D.h"

namespace bs {
class Collider2D;
}  // namespace bs

namespace KX {

// A rope with a trigger collider; the barrel it carries is a child. A shot
// through it lets the barrel fall and fires onRopeCut; the bullet flies on.
class Rope : public bs::Component {
 public:
  bs::WiredEvent onRopeCut;

  void Start() override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
  bs::HingeJoint2D* barrelHinge() const { return _barrelHinge.get(); }

 private:
  bs::Ref<bs::HingeJoint2D> _barrelHinge;  // of the barrel below; none without one
};

}  // namespace KX
