#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "shared/PlayEvents.h"

namespace bs {
class Collider2D;
class Rigidbody2D;
class TrailRenderer;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class GameManager;
class IEffectPlayer;
class LevelManager;
class PlayerBulletSFX;
class Round;
class UIManager;
struct Level;

// The player's pooled bullet. One activation is a flight: it bounces off
// walls and props, passes through enemies, and ends on a few kinds of contact,
// past the ricochet limit or after 4 s. It kills nothing itself; it tells the
// round what became of the shot through the events below.
class PlayerBullet : public bs::Component {
 public:
  static inline bs::Event<>& OnBulletShot = PlayEvents::OnBulletShot;      // at every activation
  static inline bs::Event<>& onBulletMissed = PlayEvents::onBulletMissed;  // the flight counts as a miss
  static inline bs::Event<> onSelfShoot{"onSelfShoot"};                    // it hit the player character
  static inline bs::Event<>& onDoubleKill = PlayEvents::onDoubleKill;      // the second enemy of a flight
  static inline bs::Event<> onMultipleKill{"onMultipleKill"};              // the third and every further one

  static constexpr float kLifetime = 4.0f;  // seconds of flight before it counts as a miss

  PlayerBullet() { _collidedEnemies.reserve(8); }

  // Keeps the level manager, and of the round controller only its round; the
  // HUD is asked for, as the game's injection table has it, and not needed.
  void Construct(LevelManager* levelManager, UIManager* uiManager, GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;

  // Launches from the muzzle toward the target with an impulse of `bulletSpeed`.
  void Shoot(bs::Vec3 targetPosition, bs::GameObject* shootPosition, float bulletSpeed);
  // The unit direction in the plane from `from` towards `to`, or nothing when
  // there is none (the same point, or a coordinate that is not finite).
  static std::optional<bs::Vec3> Direction(bs::Vec3 from, bs::Vec3 to);

  // The first contact points of the latest launched flight, for the replay's
  // report to set beside what the aim guide showed.
  static std::span<const bs::Vec2> LatestFlightContacts() {
    return {latestContacts_.data(), static_cast<std::size_t>(latestContactCount_)};
  }

 private:
  void ResetAllVariables();
  bs::Routine IEDeactivate();
  void BulletPositionForVFX(const bs::Collision2D& collision);
  void OnBulletMissed();
  void DeactiveBullet();
  int RicochetLimit() const;

  bs::Rigidbody2D* _rb = nullptr;
  int _ricochetCounter = 0;  // contacts with bounce surfaces in this flight
  PlayerBulletSFX* _sfx = nullptr;
  bs::TrailRenderer* _trailRenderer = nullptr;
  bool _collidedWithEnemy = false;
  int _killedEnemyCounter = 0;  // distinct enemy shapes passed in this flight
  std::vector<bs::Ref<bs::Collider2D>> _collidedEnemies;
  const Level* _currentLevel = nullptr;
  LevelManager* _levelManager = nullptr;
  Round* _round = nullptr;  // the round controller's; told of the flight and its kills
  // The scene's effects manager, looked for at the first contact and kept.
  IEffectPlayer* _effects = nullptr;
  bs::Ref<bs::Component> _effectsOwner;
  bool _effectsLooked = false;
  static inline PlayerBullet* latestFlight_ = nullptr;
  static inline std::array<bs::Vec2, 2> latestContacts_{};
  static inline int latestContactCount_ = 0;
};

}  // namespace KX
