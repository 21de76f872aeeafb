#include "frontend/RoadmapButton.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Button.h"

namespace KX {
namespace {
constexpr const char* kIndexKey = "CurrentLevelIndex";
}

void RoadmapButton::Start() {
  _buttonName = gameObject().name();
  _currentButton = gameObject().GetComponent<bs::Button>();
  if (bs::PlainPrefs::GetInt(kIndexKey) == 0) bs::PlainPrefs::SetInt(kIndexKey, 1);
  const int reached = bs::PlainPrefs::GetInt(kIndexKey);
  if (_buttonName == "Back") {
    _levelNumber = reached;
  } else {
    int number = 0;
    auto [ptr, ec] = std::from_chars(_buttonName.data(), _buttonName.data() + _buttonName.size(), number);
    if (ec != std::errc() || ptr != _buttonName.data() + _buttonName.size()) {
      bs::Log::Error("roadmap button '" + _buttonName + "' is named neither \"Back\" nor a level number");
      return;
    }
    _levelNumber = number;
    if (_currentButton) _currentButton->interactable = reached >= _levelNumber;
  }
  if (_currentButton) _currentButton->onClick.AddListener([this] { LoadLevel(); });
}

void RoadmapButton::LoadLevel() {
  bs::Log::Info("button clicked");
  if (bs::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
  bs::SceneManager::LoadScene("Level " + std::to_string(_levelNumber));
}

}  // namespace KX
