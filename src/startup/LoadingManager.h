#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LoadingUIManager;

// Ends the loading scene by loading the player's current level.
class LoadingManager : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _bg;  // background of the loading screen; goes when the level load begins

  void Constructor(LoadingUIManager* loadingUI) { _uiLoading = loadingUI; }
  void Inject(bs::inject::Container& container) override;
  // The mandatory-update check and the sign-in will start the level load;
  // until they exist, the loading scene starts it on its first frame.
  void Start() override { LoadScene(); }

  void LoadScene() { StartRoutine(LoadSceneAsync()); }
  bs::Routine LoadSceneAsync();
  // The highest level reached, repaired to a level the build has.
  static int LevelToOpen();

 private:
  LoadingUIManager* _uiLoading = nullptr;
};

}  // namespace KX
