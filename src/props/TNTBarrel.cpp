/*
 * Turns a hit into a blast. OnCollisionEnter2D picks out the contacts that count and calls
 * OnExplode, which plays the sound, raises onTNTExploded, collects the colliders in the radius
 * into _inBlast, pushes bodies through ApplyForce and at the end switches the barrel off.
 */
#include "props/TNTBarrel.h"

#include <cmath>

#include "enemies/EnemyBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "props/BaseDescriptions.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {

void TNTBarrel::SetUp() {
  BaseBarrel::SetUp();
  _inBlast.reserve(16);
}

void TNTBarrel::Detach() { HungObjectsBase::Detach(); }

void TNTBarrel::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (!collision.gameObject) return;
  bs::GameObject& other = *collision.gameObject;
  if (other.CompareTag(Tags::PlayerBullet)) {
    // Switched off first, so the bullet is already inactive when the blast looks for colliders.
    other.SetActive(false);
    OnExplode();
  } else if ((other.CompareTag(Tags::Sticky) || other.CompareTag(Tags::Bouncy)) &&
             gameObject().CompareTag(Tags::HungBarrel)) {
    OnExplode();
  } else if (other.CompareTag(Tags::Boulder) || other.CompareTag(Tags::HungObject)) {
    OnExplode();
  }
}

void TNTBarrel::OnExplode() {
  if (auto* source = GetComponent<bs::AudioSource>(); source && _explosion) source->PlayOneShot(_explosion);
  const bs::Vec3 at = transform().position();
  onTNTExploded.Raise(at);
  bs::Physics2D::OverlapCircleNonAlloc({at.x, at.y}, _TNTExplosionRadius, _inBlast);
  for (bs::Collider2D* collider : _inBlast) {
    bs::GameObject& object = collider->gameObject();
    if (object.GetComponent<bs::Rigidbody2D>()) ApplyForce(*collider);
    if (object.CompareTag(Tags::MuzziYellow)) {
      ApplyForce(*collider);
      if (auto* enemy = object.GetComponent<EnemyBase>()) enemy->Die();
    }
    if (object.CompareTag(Tags::HungObject)) {
      // The field itself changes, so colliders later in the list get it too: with the default, a
      // body before this one is pushed with 10 N·s, one after it with 1000.
      _explosionForce = kHungObjectForce;
      ApplyForce(*collider);
    }
  }
  gameObject().SetActive(false);
}

// The push is equally strong at any distance. With a force of 10 and a body 1.2 to the right and
// 1.6 up, the length is 2, the direction (0.6, 0.8) and the impulse (6, 8). The player is left
// alone.
void TNTBarrel::ApplyForce(bs::Collider2D& collider) {
  bs::GameObject& object = collider.gameObject();
  if (object.CompareTag(Tags::Player)) return;
  auto* body = object.GetComponent<bs::Rigidbody2D>();
  if (!body) return;
  // Forces don't move a static body, so it's made dynamic before the push.
  body->SetBodyType(bs::RigidbodyType2D::Dynamic);
  const bs::Vec3 from = transform().position(), to = object.transform().position();
  const bs::Vec2 d{to.x - from.x, to.y - from.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A body at the barrel's own centre has no direction: dividing by a length near zero is avoided
  // and the impulse is zero.
  const bs::Vec2 direction = length > 0.00001f ? bs::Vec2{d.x / length, d.y / length} : bs::Vec2{};
  body->AddForce({direction.x * _explosionForce, direction.y * _explosionForce}, bs::ForceMode2D::Impulse);
}

KX_PROP_REGISTRATION(TNTBarrel) {
  RegisterComponent<TNTBarrel>("TNTBarrel", [](TypeBuilder<TNTBarrel>& d) {
    DescribeBarrel(d);
    d.Field("_TNTExplosionRadius", &TNTBarrel::_TNTExplosionRadius)
        .Field("_explosionForce", &TNTBarrel::_explosionForce)
        .Field("_explosion", &TNTBarrel::_explosion)
        .Method("OnExplode", &TNTBarrel::OnExplode);
  });
}

}  // namespace KX
