/*
 * Reacts when the glove's trigger meets an enemy: it records the punch, plays the sound through
 * the box's BoxSFX and moves a pooled effect to the enemy. Other objects are turned away by tag
 * before anything changes.
 */
#include "props/BoxingGlove.h"

#include "platform/core/GameObject.h"
#include "platform/inject/Container.h"
#include "platform/physics/Collider2D.h"
#include "props/BoxSFX.h"
#include "props/PropRegistration.h"
#include "round/ObjectPooling.h"
#include "shared/Tags.h"

namespace KX {

void BoxingGlove::Inject(bs::inject::Container& container) { container.Call(this, &BoxingGlove::Constructor); }

void BoxingGlove::Start() { _sfx = gameObject().GetComponentInParent<BoxSFX>(); }

void BoxingGlove::OnTriggerEnter2D(bs::Collider2D& other) {
  const bs::GameObject& enemy = other.gameObject();
  if (!enemy.CompareTag(Tags::MuzziYellow)) return;
  _enemyPunched = true;
  if (_sfx) _sfx->PlayPunch();
  // The pool may be absent or hand back nothing, and then the punch still counts and sounds, only
  // without an effect.
  if (bs::GameObject* fx = _objectPooling ? _objectPooling->ActivatePooledObjectByTag(Tags::FxTemporaire) : nullptr)
    fx->transform().SetPosition(enemy.transform().position());
}

KX_PROP_REGISTRATION(BoxingGlove) {
  RegisterComponent<BoxingGlove>("BoxingGlove", [](TypeBuilder<BoxingGlove>& d) { d.Injected(); });
}

}  // namespace KX
