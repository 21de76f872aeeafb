/*
 * Drives a boulder from its physics callbacks. Ground contacts raise the shared event, add spin
 * and count toward the freeze, while a player bullet or a boxing glove leads to a side push.
 * Sounds and effects go to the BoulderVFXSFX found in Start, and a boulder without one still moves
 * and counts the same.
 */
#include "props/Boulder.h"

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "props/BaseDescriptions.h"
#include "props/BoulderVFXSFX.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {
namespace {
const bs::CachedLayer kGroundLayer{Layers::Ground};
}  // namespace

void Boulder::OnEnable() {
  _rb = GetComponent<bs::Rigidbody2D>();
  _bounceCounter = 0;
}

void Boulder::Start() { _boulderSFX = GetComponent<BoulderVFXSFX>(); }

void Boulder::Addtorque() {
  if (_rb) _rb->AddTorque(_torqueForce, bs::ForceMode2D::Force);
}

// Works from a collider and not from contact points, because the glove arrives as a trigger, which
// has none; bullets share the same path.
void Boulder::DetermineCollisionSide(const bs::Collider2D& collider) {
  if (!_rb) return;
  const bs::Vec3 at = transform().position();
  const bs::Vec2 local = transform().InverseTransformPoint(collider.ClosestPoint({at.x, at.y}));
  // With the nearest point at local x 0.4 the push is -2000 N at the default force; a point at
  // exactly 0 pushes toward +x.
  const float direction = local.x > 0 ? -1.0f : 1.0f;
  _rb->AddForce({direction * _addforce, 0}, bs::ForceMode2D::Force);
}

void Boulder::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (!collision.gameObject) return;
  const bs::GameObject& other = *collision.gameObject;
  const bs::Vec2 point = collision.GetContact(0).point;
  if (other.layer() == kGroundLayer.get()) {
    // Raised before the count is tested, so listeners also hear of the contact that freezes the
    // boulder.
    onBoulderCollision.Raise();
    if (_rb) _rb->AddTorque(kGroundTorque, bs::ForceMode2D::Force);
    _bounceCounter += 1;
    // With the default of 2, the first two contacts leave the count at 1 and 2; the third makes it
    // 3, which freezes the body and sets the count back to 0.
    if (_bounceCounter > static_cast<float>(_numberOfBounce)) {
      if (_rb) _rb->SetBodyType(bs::RigidbodyType2D::Static);
      _bounceCounter = 0;
    }
    if (_boulderSFX) {
      _boulderSFX->DisplayVFX({point.x, point.y, 0});
      if (gameObject().CompareTag(Tags::HungObject)) {
        _boulderSFX->DisplayVFX({point.x, point.y, 0});
        _boulderSFX->PlaySound("Impact");
      }
    }
  }
  if (other.CompareTag(Tags::PlayerBullet)) {
    if (collision.collider) DetermineCollisionSide(*collision.collider);
    if (_boulderSFX) {
      _boulderSFX->DisplayVFX({point.x, point.y, 0});
      _boulderSFX->PlaySound("Bullet");
    }
  }
}

void Boulder::OnTriggerEnter2D(bs::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::BoxingGlove)) return;
  DetermineCollisionSide(other);
  Addtorque();
  if (_boulderSFX) _boulderSFX->PlaySound("Bullet");
}

KX_PROP_REGISTRATION(Boulder) {
  RegisterComponent<Boulder>("Boulder", [](TypeBuilder<Boulder>& d) { DescribeBoulder(d); });
}

}  // namespace KX
