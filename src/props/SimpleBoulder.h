#pragma once

#include "props/Boulder.h"

namespace KX {

// A boulder that only answers the bullet and the glove (which pushes it far
// harder from then on), and may stop dead at an enemy. It never counts ground
// contacts, never freezes and never shakes the camera.
class SimpleBoulder : public Boulder {
 public:
  static constexpr float kGloveForce = 14000.0f;  // N, the side push from the first glove on

  bool _stopMoveEnemyCollision = false;  // stop dead on reaching an enemy

  void OnCollisionEnter2D(const bs::Collision2D& collision) override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
};

}  // namespace KX
