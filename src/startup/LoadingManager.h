#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LoadingUIManager;
class VersionChecker;
class GooglePlayGameService;
class IAnalytics;

// Ends the loading scene by loading the player's current level, and answers
// the update panel's buttons.
class LoadingManager : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _bg;  // background of the loading screen; goes when the level load begins

  void Constructor(VersionChecker* versionChecker, LoadingUIManager* loadingUI, GooglePlayGameService* gpgs);
  void Inject(bs::inject::Container& container) override;

  // The one way into the level. Several paths ask for it; the first one wins
  // and later asks are ignored, so the level loads once.
  void LoadScene();
  bs::Routine LoadSceneAsync();
  // Loads the level 5 s after it starts, whatever else happens meanwhile.
  bs::Routine LoadNextSceneAnyCase();
  void UpdateButton();
  void CancelButton();

  // The highest level reached, repaired to a level the build has.
  static int LevelToOpen();

 private:
  IAnalytics* _analytics = nullptr;
  void UpdateAnalytics();

  VersionChecker* _versionChecker = nullptr;
  LoadingUIManager* _uiLoading = nullptr;
  GooglePlayGameService* _gpgs = nullptr;
  bool loadStarted_ = false;
};

}  // namespace KX
