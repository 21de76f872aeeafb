#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

namespace bs {
class BoxCollider2D;
class Sprite;
class SpriteRenderer;
struct Collision2D;
}  // namespace bs

namespace KX {

// A floor button pushed, once for good, by a bullet, a boulder or a hung
// object; pushing it fires the level's wired pushedEvent.
class PushingButton : public bs::Component {
 public:
  const bs::Sprite* _unpushedButton = nullptr;
  const bs::Sprite* _pushedButton = nullptr;
  bs::WiredEvent pushedEvent;
  bool _destroybullet = true;  // the bullet that pushes it ends there

  void Start() override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;
  void Pushed();
  void Unpushed();
  bool buttonPushed() const { return _buttonPushed; }

 private:
  void Show(const bs::Sprite* sprite);

  bs::SpriteRenderer* _sp = nullptr;
  bs::BoxCollider2D* _boxCollider = nullptr;
  bool _buttonPushed = false;  // never cleared
};

}  // namespace KX
