/*
 * Drives the loading screen's labels, bar and update panel through references that may be unset,
 * so a missing widget is skipped. Awake puts the screen in its first state; afterwards
 * VersionChecker fills the update panel and asks for the cancel button to be settled from the
 * status it has stored.
 */
#include "startup/LoadingUIManager.h"

#include <algorithm>
#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "startup/VersionChecker.h"

namespace KX {

void LoadingUIManager::Inject(bs::inject::Container& container) {
  container.Call(this, &LoadingUIManager::Constructor);
}

void LoadingUIManager::Awake() {
  if (bs::GameObject* panel = _updatePanel.get()) panel->SetActive(false);
  if (bs::Text* line = _loadingText.get()) line->text = "Loading...";
  ShowProgress(0);
}

void LoadingUIManager::MandatoryStatusChecker() {
  if (!_versionChecker) return;
  const std::string& status = _versionChecker->mandatoryStatus();
  int value = 0;
  const auto [end, error] = std::from_chars(status.data(), status.data() + status.size(), value);
  if (error != std::errc() || end != status.data() + status.size() || status.empty()) {
    // Only the integer 1 makes the update mandatory: a flag the server wrote
    // wrongly must not lock the player out.
    bs::Log::Warning("update check: the mandatory status \"" + status + "\" is not an integer; the update is optional");
    // Parsing "1x" leaves 1 in value before the trailing text is noticed; without this reset the
    // cancel button would be hidden.
    value = 0;
  }
  if (bs::GameObject* cancel = _cancelButton.get()) cancel->SetActive(value != 1);
}

void LoadingUIManager::ShowProgress(float progress) {
  if (bs::UIRect* fill = _progressFill.get()) fill->anchorMax.x = std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace KX
