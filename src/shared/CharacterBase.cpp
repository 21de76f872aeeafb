/*
 * Finds the character's animator at creation and triggers its death once; a character without an
 * animator logs a warning but can still die.
 */
#include "shared/CharacterBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"

namespace KX {

void CharacterBase::Awake() {
  _animator = gameObject().GetComponent<bs::Animator>();
  if (!_animator) bs::Log::Warning("character '" + gameObject().name() + "' has no animation state machine");
}

void CharacterBase::Die() {
  if (_characterIsDead) return;
  _characterIsDead = true;
  if (_animator) _animator->SetTrigger("die");
}

}  // namespace KX
