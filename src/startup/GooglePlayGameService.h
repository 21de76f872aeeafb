#pragma once

#include "platform/core/Component.h"

namespace bs {
enum class SignInStatus;
}
namespace bs::inject {
class Container;
}

namespace KX {

class LoadingManager;
class LoadingUIManager;
class IAnalytics;

// Settles the player's identity before the first level: the game-services
// player id after a sign-in, else the device's identifier as a guest.
class GooglePlayGameService : public bs::Component {
 public:
  void Constructor(LoadingManager* loadingManager, LoadingUIManager* uiLoadingManager);
  void Inject(bs::inject::Container& container) override;

  // Makes sure an identity is stored, then loads the level.
  void CheckID();
  void SignIn();
  void ProcessAuthentication(bs::SignInStatus status);
  void LoginAsGuest();

 private:
  LoadingManager* _loadingManager = nullptr;
  LoadingUIManager* _uiLoading = nullptr;
  IAnalytics* _analytics = nullptr;
};

}  // namespace KX
