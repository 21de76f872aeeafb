#pragma once

#include "platform/core/Component.h"

namespace bs {
class Text;
class UIRect;
}  // namespace bs
namespace bs::inject {
class Container;
}

namespace KX {

class VersionChecker;

// The labels and panels of the loading screen.
class LoadingUIManager : public bs::Component {
 public:
  bs::Ref<bs::Text> _loadingText;  // the one status line
  bs::Ref<bs::Text> _updateText;
  bs::Ref<bs::GameObject> _updatePanel;
  bs::Ref<bs::GameObject> _cancelButton;
  bs::Ref<bs::GameObject> _gpgsPanel;
  bs::Ref<bs::UIRect> _progressFill;  // grows from the left edge of its bar as the level loads

  void Constructor(VersionChecker* versionChecker) { _versionChecker = versionChecker; }
  void Inject(bs::inject::Container& container) override;
  void Awake() override;

  // Offers the cancel button unless the server made the update mandatory.
  void MandatoryStatusChecker();
  // Progress of the level load, 0 to 1.
  void ShowProgress(float progress);

 private:
  VersionChecker* _versionChecker = nullptr;
};

}  // namespace KX
