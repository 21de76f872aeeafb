/*
 * Runs one bullet flight from activation to deactivation. OnEnable clears the state of the
 * previous flight and tells the round, then Shoot places the bullet, gives it its impulse and
 * starts the lifetime timer. Triggers count enemies passed, and solid contacts decide whether the
 * flight goes on, ends, or ends as a miss. Ending goes through DeactiveBullet, and the OnDisable
 * that follows reports the end to the round. A static record, shared by all bullets, holds the
 * first contacts of the latest launch.
 */
#include "player/PlayerBullet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "player/PlayerBulletSFX.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/Round.h"
#include "round/UIManager.h"
#include "shared/IEffectPlayer.h"
#include "shared/Level.h"
#include "shared/Tags.h"

namespace KX {
namespace {

const bs::CachedLayer kBounceLayer{Layers::BouncyLayer};
const bs::CachedLayer kBordersLayer{Layers::Borders};

// By its layer, which the beam's template sets: a name is the designer's to
// choose and says nothing of what the object does.
bool IsBounceSurface(const bs::GameObject& other) { return other.layer() == kBounceLayer.get(); }

}  // namespace

void PlayerBullet::Construct(LevelManager* levelManager, UIManager*, GameManager* gameManager) {
  _levelManager = levelManager;
  // Without a game manager the round stays null, which is why each use of it is guarded.
  _round = gameManager ? &gameManager->round() : nullptr;
}

void PlayerBullet::Inject(bs::inject::Container& container) { container.Call(this, &PlayerBullet::Construct); }

void PlayerBullet::OnEnable() {
  _trailRenderer = GetComponent<bs::TrailRenderer>();
  _rb = GetComponent<bs::Rigidbody2D>();
  _sfx = GetComponent<PlayerBulletSFX>();
  if (_sfx) _sfx->PlayBulletMove();
  // The reset comes before the round and the OnBulletShot listeners are told, so they meet a
  // bullet with cleared counters and the current level.
  ResetAllVariables();
  if (_round) _round->FlightBegan();
  OnBulletShot.Raise();
}

void PlayerBullet::OnDisable() {
  if (_round) _round->FlightEnded();
}

void PlayerBullet::ResetAllVariables() {
  // The trail stays off until Shoot, so the shooter's move of the bullet to the muzzle happens
  // without it.
  if (_trailRenderer) _trailRenderer->SetEnabled(false);
  if (_rb) _rb->SetBodyType(bs::RigidbodyType2D::Dynamic);
  _ricochetCounter = 0;
  _collidedWithEnemy = false;
  _killedEnemyCounter = 0;
  _collidedEnemies.clear();
  _currentLevel = _levelManager ? _levelManager->CurrentLevelAsset() : nullptr;
}

void PlayerBullet::Shoot(bs::Vec3 targetPosition, bs::GameObject* shootPosition, float bulletSpeed) {
  if (_trailRenderer) _trailRenderer->SetEnabled(true);
  if (!shootPosition) return;
  const bs::Vec3 muzzle = shootPosition->transform().position();
  // With no direction the impulse is zero. For a target 3 right and 4 up of the muzzle the unit
  // vector is (0.6, 0.8), so a bulletSpeed of 10 gives an impulse of (6, 8).
  const bs::Vec3 u = Direction(muzzle, targetPosition).value_or(bs::Vec3{});
  transform().SetPosition(muzzle);
  // This launch takes over the shared record; a bullet still flying from before no longer writes
  // to it.
  latestFlight_ = this;
  latestContactCount_ = 0;
  if (_rb) _rb->AddForce({u.x * bulletSpeed, u.y * bulletSpeed}, bs::ForceMode2D::Impulse);
  StartRoutine(IEDeactivate());
}

std::optional<bs::Vec3> PlayerBullet::Direction(bs::Vec3 from, bs::Vec3 to) {
  const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
  // In double, as no float can overflow it; a NaN impulse would pass through everything.
  const double length = std::hypot(dx, dy);
  if (!std::isfinite(length) || length <= 0.00001) return std::nullopt;
  return bs::Vec3{static_cast<float>(dx / length), static_cast<float>(dy / length), 0};
}

bs::Routine PlayerBullet::IEDeactivate() {
  co_await bs::Wait::Seconds(kLifetime);
  // Still flying: a miss, whatever it passed on the way.
  OnBulletMissed();
  DeactiveBullet();
}

void PlayerBullet::OnTriggerEnter2D(bs::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::MuzziYellow)) return;
  // An enemy collider entered again in the same flight is not counted twice.
  if (std::any_of(_collidedEnemies.begin(), _collidedEnemies.end(),
                  [&](const bs::Ref<bs::Collider2D>& seen) { return seen.Is(&other); }))
    return;
  _collidedEnemies.emplace_back(&other);
  _collidedWithEnemy = true;
  ++_killedEnemyCounter;
  if (_round) _round->FlightKill();
  if (_killedEnemyCounter == 2) {
    onDoubleKill.Raise();
  } else if (_killedEnemyCounter >= 3) {
    onMultipleKill.Raise();
    bs::Log::Info("Multiple Kill, Excellent");
  }
}

void PlayerBullet::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (!collision.gameObject) return;
  const bs::GameObject& other = *collision.gameObject;
  // The record holds two points, so later contacts leave it unchanged.
  if (latestFlight_ == this && latestContactCount_ < static_cast<int>(latestContacts_.size()) &&
      !collision.contacts.empty())
    latestContacts_[static_cast<std::size_t>(latestContactCount_++)] = collision.GetContact(0).point;
  // Each rule stands on its own: ending the flight in one does not skip the
  // rules after it (a "TNT" contact shows its effect twice).
  if (other.CompareTag(Tags::OutOfScreen)) {
    // Leaving the screen after passing an enemy is no miss, whereas a barrel below counts as one
    // regardless.
    if (!_collidedWithEnemy) OnBulletMissed();
    DeactiveBullet();
  }
  if (other.CompareTag(Tags::Barrel)) {
    OnBulletMissed();
    DeactiveBullet();
  }
  if (other.CompareTag(Tags::TNT)) {
    BulletPositionForVFX(collision);
    DeactiveBullet();
  }
  if (IsBounceSurface(other)) {
    ++_ricochetCounter;
    // The count is raised before the test: with a limit of 3, three bounces are allowed and the
    // fourth ends the flight. A limit of 0 ends it at the first.
    if (_ricochetCounter > RicochetLimit()) {
      if (!_collidedWithEnemy) OnBulletMissed();
      DeactiveBullet();
    }
  }
  if (other.CompareTag(Tags::Player)) {
    onSelfShoot.Raise();
    DeactiveBullet();
  }
  BulletPositionForVFX(collision);
}

int PlayerBullet::RicochetLimit() const {
  return _currentLevel ? _currentLevel->playerSettings.ricochetQuantity : PlayerSettings{}.ricochetQuantity;
}

void PlayerBullet::BulletPositionForVFX(const bs::Collision2D& collision) {
  // The object is used unchecked here; OnCollisionEnter2D has already returned if it is null.
  if (collision.gameObject->layer() == kBordersLayer.get()) return;
  if (collision.contacts.empty()) return;
  const bs::Vec2 p = collision.GetContact(0).point;
  // A search that found nothing is not repeated. One that succeeded is redone when the owner
  // reference reads empty, because the raw interface pointer cannot show that its object is gone.
  if (!_effectsLooked || (_effects && !_effectsOwner)) {
    _effectsLooked = true;
    _effects = gameObject().scene().FindObjectOfType<IEffectPlayer>();
    _effectsOwner = dynamic_cast<bs::Component*>(_effects);
  }
  if (_effects) _effects->PlayEffect({p.x, p.y, 0});
}

void PlayerBullet::OnBulletMissed() { onBulletMissed.Raise(); }

void PlayerBullet::DeactiveBullet() { gameObject().SetActive(false); }

}  // namespace KX
