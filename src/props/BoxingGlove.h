#pragma once

#include "platform/core/Component.h"

namespace bs {
class Collider2D;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class BoxSFX;
class ObjectPooling;

// The glove of a boxing box: every enemy it touches gets a punch sound and an
// explosion effect from the pool; the enemy dies by its own rule.
class BoxingGlove : public bs::Component {
 public:
  bool _enemyPunched = false;  // touched an enemy since last enabled

  void Constructor(ObjectPooling* objectPooling) { _objectPooling = objectPooling; }
  void Inject(bs::inject::Container& container) override;
  void Start() override;
  void OnEnable() override { _enemyPunched = false; }
  void OnTriggerEnter2D(bs::Collider2D& other) override;

 private:
  BoxSFX* _sfx = nullptr;  // on the glove or above it
  ObjectPooling* _objectPooling = nullptr;
};

}  // namespace KX
