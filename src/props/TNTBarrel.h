#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "props/BaseBarrel.h"

namespace KX {

// An explosive barrel. A shot, a boulder or a hung object sets it off, and a
// hanging one also goes off against "Sticky" or "Bouncy" things. The blast
// throws every body in its radius away from the barrel, kills the enemies in
// it, and ends the barrel.
class TNTBarrel : public BaseBarrel {
 public:
  static inline bs::Event<bs::Vec3> onTNTExploded{"onTNTExploded"};  // the barrel's position

  static constexpr float kHungObjectForce = 1000.0f;  // N·s once a blast meets a hung object

  float _TNTExplosionRadius = 3.0f;  // m
  float _explosionForce = 10.0f;     // N·s, the same for every body in the radius
  bs::AudioClipPtr _explosion;       // on the barrel's own sound player

  void OnExplode();
  void Detach() override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;

 protected:
  void SetUp() override;

 private:
  void ApplyForce(bs::Collider2D& collider);

  std::vector<bs::Collider2D*> _inBlast;  // kept between blasts, so that one allocates nothing
};

}  // namespace KX
