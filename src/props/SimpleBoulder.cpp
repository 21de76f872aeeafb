/*
 * Narrows a boulder's reactions to three: a bullet sets it turning, a boxing glove raises its push
 * force and sets it turning, and an enemy can stop it. For bullet and glove the side of the hit is
 * determined before Addtorque is called.
 */
#include "props/SimpleBoulder.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "props/BaseDescriptions.h"
#include "props/BoulderVFXSFX.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {

void SimpleBoulder::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(Tags::PlayerBullet)) return;
  if (collision.collider) DetermineCollisionSide(*collision.collider);
  Addtorque();
  if (_boulderSFX) _boulderSFX->PlaySound("Bullet");
}

void SimpleBoulder::OnTriggerEnter2D(bs::Collider2D& other) {
  const bs::GameObject& object = other.gameObject();
  if (object.CompareTag(Tags::MuzziYellow) && _stopMoveEnemyCollision && _rb) _rb->SetVelocity({0, 0});
  if (object.CompareTag(Tags::BoxingGlove)) {
    // Overwrites the value set by content, and nothing here puts it back, so bullet hits after a
    // glove work with 14000 too.
    _addforce = kGloveForce;
    DetermineCollisionSide(other);
    Addtorque();
    if (_boulderSFX) _boulderSFX->PlaySound("Bullet");
  }
}

KX_PROP_REGISTRATION(SimpleBoulder) {
  RegisterComponent<SimpleBoulder>("SimpleBoulder", [](TypeBuilder<SimpleBoulder>& d) {
    DescribeBoulder(d);
    d.Field("_stopMoveEnemyCollision", &SimpleBoulder::_stopMoveEnemyCollision);
  });
}

}  // namespace KX
