#include "startup/LoadingUIManager.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace KX {

void LoadingUIManager::Awake() {
  if (bs::GameObject* panel = _updatePanel.get()) panel->SetActive(false);
  if (bs::Text* line = _loadingText.get()) line->text = "Loading...";
}

}  // namespace KX
