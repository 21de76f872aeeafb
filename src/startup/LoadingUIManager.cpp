#include "startup/LoadingUIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "shared/SaveKeys.h"
#include "startup/VersionChecker.h"

namespace KX {

void LoadingUIManager::Inject(bs::inject::Container& container) {
  container.Call(this, &LoadingUIManager::Constructor);
}

void LoadingUIManager::Awake() {
  if (bs::GameObject* panel = _updatePanel.get()) panel->SetActive(false);
  if (bs::Text* line = _loadingText.get()) line->text = "Loading...";
  if (bs::GameObject* music = _music.get(); music && bs::PlainPrefs::GetInt(SaveKeys::MuteAmbient) == 1)
    music->SetActive(false);
  Fill(0);
}

void LoadingUIManager::Update() {
  if (loading_) return;
  // Before the level load the start-up's own steps run for an unknown time:
  // the first half of the bar fills ever more slowly, so it is seen moving.
  waited_ += bs::Time::UnscaledDeltaTime();
  Fill(0.5f * (1.0f - std::exp(-waited_ / 0.6f)));
}

void LoadingUIManager::Fill(float share) {
  shown_ = std::max(shown_, std::clamp(share, 0.0f, 1.0f));
  if (bs::UIRect* fill = _progressFill.get()) fill->anchorMax.x = shown_;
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
  loading_ = true;
  Fill(0.5f + 0.5f * std::clamp(progress, 0.0f, 1.0f));
}

}  // namespace KX
