#include "GameComponents.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuUIManager.h"
#include "frontend/RoadmapButton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterFrontendComponents() {
  RegisterComponent<MenuManager>(
      "MenuManager", [](TypeBuilder<MenuManager>& d) { d.Method("GameStarted", &MenuManager::GameStarted); });
  RegisterComponent<MenuUIManager>("MenuUIManager", [](TypeBuilder<MenuUIManager>& d) {
    d.Field("_menuUIParent", &MenuUIManager::_menuUIParent)
        .Field("_levelNumberTxt", &MenuUIManager::_levelNumberTxt)
        .Field("_coinMenuQty", &MenuUIManager::_coinMenuQty)
        .Field("_startButton", &MenuUIManager::_startButton)
        .Field("_menuPanel", &MenuUIManager::_menuPanel)
        .Field("_registerPanel", &MenuUIManager::_registerPanel)
        .Method("RegisterSubmitted", &MenuUIManager::RegisterSubmitted)
        .Method("LoadScene", &MenuUIManager::LoadScene)
        .Injected();
  });
  RegisterComponent<RoadmapButton>("RoadmapButton", [](TypeBuilder<RoadmapButton>& d) {
    d.Field("_numberTxt", &RoadmapButton::_numberTxt)
        .Field("_lock", &RoadmapButton::_lock)
        .Field("_stars", &RoadmapButton::_stars)
        .Field("_currentMarker", &RoadmapButton::_currentMarker);
  });
}

}  // namespace KX
