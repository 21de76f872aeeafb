/*
 * Registers the start-up components by name with the content system: the fields it can fill, the
 * methods it can call and whether a component takes injected dependencies. It also adds a reader
 * for the version check's settings file. The strings are separate from the C++ names, so renaming
 * a member here does not rename it for content that uses the string.
 */
#include "startup/StartupComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ConfigAssets.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "startup/GooglePlayGameService.h"
#include "startup/LoadingInstaller.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"
#include "startup/SecurePrefsInit.h"
#include "startup/VersionChecker.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterStartupComponents() {
  // The temporary checker is thrown away after reading; what remains is the error lines
  // ReadSettings logs. The component in the scene reads its own copy in Awake.
  bs::content::SettingsFiles::Add({"config/version_check.json", [](const auto& file) {
                                     VersionChecker settings;
                                     settings.ReadSettings(file);
                                   }});
  RegisterComponent<LoadingInstaller>("LoadingInstaller", [](TypeBuilder<LoadingInstaller>&) {});
  RegisterComponent<LoadingManager>("LoadingManager", [](TypeBuilder<LoadingManager>& d) {
    d.Field("_bg", &LoadingManager::_bg)
        .Method("LoadScene", &LoadingManager::LoadScene)
        .Method("UpdateButton", &LoadingManager::UpdateButton)
        .Method("CancelButton", &LoadingManager::CancelButton)
        .Injected();
  });
  RegisterComponent<LoadingUIManager>("LoadingUIManager", [](TypeBuilder<LoadingUIManager>& d) {
    d.Field("_loadingText", &LoadingUIManager::_loadingText)
        .Field("_updateText", &LoadingUIManager::_updateText)
        .Field("_updatePanel", &LoadingUIManager::_updatePanel)
        .Field("_cancelButton", &LoadingUIManager::_cancelButton)
        .Field("_gpgsPanel", &LoadingUIManager::_gpgsPanel)
        .Field("_progressFill", &LoadingUIManager::_progressFill)
        .Field("_music", &LoadingUIManager::_music)
        .Injected();
  });
  // Its settings are the build's, in content/config/version_check.json.
  RegisterComponent<VersionChecker>("VersionChecker", [](TypeBuilder<VersionChecker>& d) { d.Injected(); });
  // CheckID and ProcessAuthentication are left out because C++ code calls them directly: the first
  // from LoadingManager and VersionChecker, the second from the callback in SignIn.
  RegisterComponent<GooglePlayGameService>("GooglePlayGameService", [](TypeBuilder<GooglePlayGameService>& d) {
    d.Method("SignIn", &GooglePlayGameService::SignIn)
        .Method("LoginAsGuest", &GooglePlayGameService::LoginAsGuest)
        .Injected();
  });
  // Not marked as injected, since its Awake uses nothing from the container.
  RegisterComponent<SecurePrefsInit>("SecurePrefsInit", [](TypeBuilder<SecurePrefsInit>&) {});
}

}  // namespace KX
