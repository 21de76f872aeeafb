#pragma once

#include "platform/core/Component.h"

namespace bs {
class SpriteRenderer;
}

namespace KX {

// Stretches its background sprite to fill the camera's view exactly, each
// axis on its own, for orthographic and perspective cameras.
class BackgroundScaler : public bs::Component {
 public:
  bool _executeInUpdate = false;  // fit again every frame (to follow a changing window)

  void Start() override { AdjustSpriteToScreenSize(); }
  void Update() override {
    if (_executeInUpdate) AdjustSpriteToScreenSize();
  }

 private:
  void AdjustSpriteToScreenSize();
  void AdjustForOrthographicCamera(bs::SpriteRenderer& display);
  void AdjustForPerspectiveCamera(bs::SpriteRenderer& display);
};

}  // namespace KX
