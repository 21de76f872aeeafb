#pragma once

#include "platform/core/Component.h"

namespace bs {
class Animator;
}

namespace KX {

// What the player character and the enemies share: their animation state
// machine and whether they have died.
class CharacterBase : public bs::Component {
 public:
  bs::Animator* _animator = nullptr;  // on the same object; looked up when created
  bool _characterIsDead = false;      // false until the first Die()

  void Awake() override;
  // The first time: marks the character dead and sets the trigger "die".
  virtual void Die();
};

}  // namespace KX
