#pragma once

#include "platform/core/Component.h"

namespace bs {
class Text;
}

namespace KX {

// The labels and panels of the loading screen.
class LoadingUIManager : public bs::Component {
 public:
  bs::Ref<bs::Text> _loadingText;  // the one status line
  bs::Ref<bs::Text> _updateText;
  bs::Ref<bs::GameObject> _updatePanel;
  bs::Ref<bs::GameObject> _cancelButton;
  bs::Ref<bs::GameObject> _gpgsPanel;

  void Awake() override;
};

}  // namespace KX
