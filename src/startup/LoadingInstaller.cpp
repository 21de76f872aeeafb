#include "startup/LoadingInstaller.h"

#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"

namespace KX {

void LoadingInstaller::InstallBindings(bs::inject::Container& container) {
  container.Bind<LoadingUIManager>().FromScene();
  // The version checker and the game-services sign-in join here when they exist.
  container.Bind<LoadingManager>().FromScene();
}

}  // namespace KX
