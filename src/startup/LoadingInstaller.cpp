/*
 * Binds the four start-up components, which refer to one another, to their instances in the scene,
 * then lets GameAnalyticsManager add its own bindings to the same container.
 */
#include "startup/LoadingInstaller.h"

#include "services/GameAnalyticsManager.h"
#include "startup/GooglePlayGameService.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"
#include "startup/VersionChecker.h"

namespace KX {

void LoadingInstaller::InstallBindings(bs::inject::Container& container) {
  container.Bind<LoadingUIManager>().FromScene();
  container.Bind<VersionChecker>().FromScene();
  container.Bind<LoadingManager>().FromScene();
  container.Bind<GooglePlayGameService>().FromScene();
  GameAnalyticsManager::Bind(container);
}

}  // namespace KX
