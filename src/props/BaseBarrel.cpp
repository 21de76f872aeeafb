/*
 * Readies a barrel's physics whenever it is enabled and turns the first contact point of a hit
 * into a sideways push.
 */
#include "props/BaseBarrel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "props/BarrelSFX.h"
#include "shared/Tags.h"

namespace KX {

void BaseBarrel::SetUp() {
  _rb = GetComponent<bs::Rigidbody2D>();
  if (_rb) _rb->SetLinearDrag(bs::PlayRandom::Range(0.0f, 0.1f));
  myCollider2D = GetComponent<bs::Collider2D>();
  _barrelSFX = GetComponent<BarrelSFX>();
  if (gameObject().CompareTag(Tags::HungBarrel) && _rb) {
    // The body must be dynamic before the push, since forces do not move a static or kinematic
    // one.
    _rb->SetBodyType(bs::RigidbodyType2D::Dynamic);
    _rb->AddForce({kStartSwing, 0}, bs::ForceMode2D::Force);
  }
}

void BaseBarrel::ApplyForceDirection(const bs::Collision2D& contact) {
  if (!_rb || contact.contacts.empty()) return;
  const bs::Vec2 local = transform().InverseTransformPoint(contact.GetContact(0).point);
  // A hit at local x 0.3 gives -1, so -800 N at the default force; x of exactly 0 counts as left
  // and gives +800 N.
  const float direction = local.x > 0 ? -1.0f : 1.0f;
  _rb->AddForce({direction * _addforce, 0}, bs::ForceMode2D::Force);
}

}  // namespace KX
