/*
 * Start logic common to moving props: it records the start position, then sets off through the
 * virtual OnMove, so each subclass can begin in its own way.
 */
#include "props/MovingObject.h"

#include "platform/core/GameObject.h"
#include "platform/inject/Container.h"
#include "platform/physics/Collision2D.h"
#include "round/LevelManager.h"
#include "shared/Tags.h"

namespace KX {

void MovingObject::Inject(bs::inject::Container& container) { container.Call(this, &MovingObject::Constructor); }

void MovingObject::FirstFrame() {
  // Stored before OnMove, because motion is measured from it.
  _startPosition = transform().position();
  if (_autoStart) OnMove();
}

void MovingObject::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (_autoStartWithBullet && collision.gameObject && collision.gameObject->CompareTag(Tags::PlayerBullet)) OnMove();
}

}  // namespace KX
