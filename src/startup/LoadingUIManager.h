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
  bs::Ref<bs::UIRect> _progressFill;  // grows from the left edge of its bar as the start-up goes on
  bs::Ref<bs::GameObject> _music;     // plays from the first frame unless the player switched music off

  void Constructor(VersionChecker* versionChecker) { _versionChecker = versionChecker; }
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Update() override;

  // Offers the cancel button unless the server made the update mandatory.
  void MandatoryStatusChecker();
  // Progress of the level load, 0 to 1: the second half of the bar.
  void ShowProgress(float progress);
  float shownProgress() const { return shown_; }

 private:
  void Fill(float share);

  VersionChecker* _versionChecker = nullptr;
  float waited_ = 0;  // unscaled seconds before the level load
  float shown_ = 0;   // the bar never goes back
  bool loading_ = false;
};

}  // namespace KX
