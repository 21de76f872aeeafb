/*
 * Counts down game time and ends the object on the first update that leaves none.
 */
#include "platform/render/Lifetime.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace bs {

void Lifetime::Update() {
  left_ -= Time::DeltaTime();
  if (left_ > 0) return;
  if (destroy)
    gameObject().scene().Destroy(gameObject());
  else
    gameObject().SetActive(false);
}

}  // namespace bs
