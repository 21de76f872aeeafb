/*
 * Decides what a wooden barrel does on contact. Solid contacts come in through OnCollisionEnter2D
 * and overlaps through OnTriggerEnter2D; both lead to SmashOn, where _barrelCollided lets the
 * smash happen once. A bullet is used up by the hit whether the barrel is pushed or vanishes.
 */
#include "props/SimpleBarrel.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "props/BarrelSFX.h"
#include "props/BaseDescriptions.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {
namespace {
const bs::CachedLayer kBouncyLayer{Layers::Bouncy};
}  // namespace

// Makes a new material for each barrel, so changing one barrel's material leaves the others alone.
void SimpleBarrel::SetUp() {
  BaseBarrel::SetUp();
  if (myCollider2D)
    myCollider2D->SetSharedMaterial(std::make_shared<bs::PhysicsMaterial2D>(bs::PhysicsMaterial2D{0.4f, 0.0f}));
}

void SimpleBarrel::OnFallBarrelForButton() {
  if (_rb) _rb->SetBodyType(bs::RigidbodyType2D::Dynamic);
}

// The tests aren't exclusive: layer, bullet tag and enemy tag are each looked at for the same
// contact.
void SimpleBarrel::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (!collision.gameObject) return;
  bs::GameObject& other = *collision.gameObject;
  if (other.layer() == kBouncyLayer.get() && _rb) _rb->SetBodyType(bs::RigidbodyType2D::Static);
  if (other.CompareTag(Tags::PlayerBullet)) {
    ApplyForceDirection(collision);
    if (gameObject().CompareTag(Tags::DestroyableBarrel)) {
      onSimpleBarrelDestoryed.Raise(transform().position());
      gameObject().SetActive(false);
    }
    other.SetActive(false);
  }
  SmashOn(other);
}

// Enemies stand on trigger colliders, so landing on one is an overlap; a
// solid enemy would be a contact. Both smash the barrel.
void SimpleBarrel::OnTriggerEnter2D(bs::Collider2D& other) { SmashOn(other.gameObject()); }

// The first enemy sets the mass to 100 kg and plays the sound; a barrel without a body or a sound
// part still counts as smashed.
void SimpleBarrel::SmashOn(const bs::GameObject& other) {
  if (!other.CompareTag(Tags::MuzziYellow) || _barrelCollided) return;
  if (_rb) _rb->SetMass(kSmashedMass);
  if (_barrelSFX) _barrelSFX->PlayWoodSmash();
  _barrelCollided = true;
}

KX_PROP_REGISTRATION(SimpleBarrel) {
  RegisterComponent<SimpleBarrel>("SimpleBarrel", [](TypeBuilder<SimpleBarrel>& d) {
    DescribeBarrel(d);
    d.Method("OnFallBarrelForButton", &SimpleBarrel::OnFallBarrelForButton);
  });
}

}  // namespace KX
