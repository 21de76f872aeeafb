#pragma once

#include "platform/core/Component.h"

namespace bs {
class Button;
}

namespace KX {

// Reports the clicks of the UI button on its object as design events. No
// button of the content carries it yet; it is registered for the screens' makers.
class OnClickAnalytics : public bs::Component {
 public:
  void Start() override;
  void SendProgressionData();

 private:
  bs::Button* button = nullptr;
};

}  // namespace KX
