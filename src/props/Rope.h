#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/HingeJoint2D.h"

namespace bs {
class Collider2D;
class SpriteRenderer;
}  // namespace bs

namespace KX {

// A rope with a trigger collider; the barrel it carries is a child. A shot
// through it lets the barrel fall and fires onRopeCut; the bullet flies on.
// Its strand is drawn from the ceiling anchor to where the barrel hangs, every
// frame; once cut, the upper part stays hung from the anchor.
class Rope : public bs::Component {
 public:
  bs::WiredEvent onRopeCut;
  bs::Ref<bs::SpriteRenderer> _strand;  // the drawn rope, a child without a body

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
  bs::HingeJoint2D* barrelHinge() const { return _barrelHinge.get(); }

 private:
  bs::Ref<bs::HingeJoint2D> _barrelHinge;  // of the barrel below; none without one
  bs::Vec2 _topLocal;                      // the strand's upper end, in the rope's space
  float _length = 0;                       // the strand as laid out, world units
  float _cutLength = -1;                   // the upper part left once cut; negative while whole
};

}  // namespace KX
