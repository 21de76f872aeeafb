/*
 * Stores a player id in the plain preferences and passes control to LoadingManager, which loads
 * the level. A check that finds an id goes straight on; one that finds none stores the device's
 * identifier as a guest's first. A sign-in runs beside a timed routine that loads the level, so
 * reaching the level does not depend on an answer.
 */
#include "startup/GooglePlayGameService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "shared/IAnalytics.h"
#include "shared/SaveKeys.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"

namespace KX {
void GooglePlayGameService::Constructor(LoadingManager* loadingManager, LoadingUIManager* uiLoadingManager) {
  _loadingManager = loadingManager;
  _uiLoading = uiLoadingManager;
}

void GooglePlayGameService::Inject(bs::inject::Container& container) {
  container.Call(this, &GooglePlayGameService::Constructor);
  _analytics = container.Resolve<IAnalytics>();
}

void GooglePlayGameService::CheckID() {
  if (!bs::PlainPrefs::HasKey(SaveKeys::Id)) {
    LoginAsGuest();
    return;
  }
  if (_uiLoading)
    if (bs::GameObject* panel = _uiLoading->_gpgsPanel.get()) panel->SetActive(false);
  if (_loadingManager) _loadingManager->LoadScene();
}

void GooglePlayGameService::LoginAsGuest() {
  bs::Log::Info("Login as guest");
  const std::string& id = bs::Device::UniqueIdentifier();
  bs::PlainPrefs::SetString(SaveKeys::Id, id);
  if (_analytics) _analytics->SendDesignEvent("Login As Guest " + id);
  if (_loadingManager) _loadingManager->LoadScene();
}

void GooglePlayGameService::SignIn() {
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Signing In....";
  // The completion is dropped if this object is gone by then.
  bs::GameServices::Authenticate(*this, [this](bs::SignInStatus status) { ProcessAuthentication(status); });
  // Started without waiting for the callback. A successful sign-in does not ask for the level
  // itself, so this routine is what brings the player there.
  if (_loadingManager) StartRoutine(_loadingManager->LoadNextSceneAnyCase());
}

void GooglePlayGameService::ProcessAuthentication(bs::SignInStatus status) {
  if (status != bs::SignInStatus::Success) {
    // Any other status ends as a guest, which asks for the level at once. If the routine from
    // SignIn asks as well, LoadScene ignores whichever request comes second.
    LoginAsGuest();
    return;
  }
  const std::string& id = bs::GameServices::PlayerId();
  bs::PlainPrefs::SetString(SaveKeys::Id, id);
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Signed In successfully....";
  if (_analytics) _analytics->SendDesignEvent("GPGS Login : " + id);
}

}  // namespace KX
