#include "GameComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "startup/LoadingInstaller.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterStartupComponents() {
  RegisterComponent<LoadingInstaller>("LoadingInstaller", [](TypeBuilder<LoadingInstaller>&) {});
  RegisterComponent<LoadingManager>("LoadingManager", [](TypeBuilder<LoadingManager>& d) {
    d.Field("_bg", &LoadingManager::_bg).Method("LoadScene", &LoadingManager::LoadScene).Injected();
  });
  RegisterComponent<LoadingUIManager>("LoadingUIManager", [](TypeBuilder<LoadingUIManager>& d) {
    d.Field("_loadingText", &LoadingUIManager::_loadingText)
        .Field("_updateText", &LoadingUIManager::_updateText)
        .Field("_updatePanel", &LoadingUIManager::_updatePanel)
        .Field("_cancelButton", &LoadingUIManager::_cancelButton)
        .Field("_gpgsPanel", &LoadingUIManager::_gpgsPanel);
  });
}

}  // namespace KX
