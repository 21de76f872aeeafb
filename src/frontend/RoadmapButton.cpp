/*
 * Turns an object's name into a level number, then loads the scene "Level <number>" on a click.
 * Start settles the number first, because both the look of the button and the click action depend
 * on it. Progress is read when the button starts and is not refreshed later.
 */
#include "frontend/RoadmapButton.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "round/LevelAssets.h"
#include "round/LevelProgress.h"
#include "shared/SaveKeys.h"

namespace KX {

void RoadmapButton::Start() {
  _buttonName = gameObject().name();
  _currentButton = gameObject().GetComponent<bs::Button>();
  // A stored 0 is raised to 1, so that "Back" leads to "Level 1" and not to "Level 0".
  if (bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex) == 0) bs::PlainPrefs::SetInt(SaveKeys::CurrentLevelIndex, 1);
  if (_buttonName == "Back") {
    _levelNumber = bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex);
  } else {
    int number = 0;
    auto [ptr, ec] = std::from_chars(_buttonName.data(), _buttonName.data() + _buttonName.size(), number);
    // The whole name has to parse: "12" passes, while "12a" stops at the "a" and leaves the button
    // without a click action.
    if (ec != std::errc() || ptr != _buttonName.data() + _buttonName.size()) {
      bs::Log::Error("roadmap button '" + _buttonName + "' is named neither \"Back\" nor a level number");
      return;
    }
    _levelNumber = number;
    ShowLevel();
  }
  if (_currentButton) _currentButton->onClick.AddListener([this] { LoadLevel(); });
}

void RoadmapButton::ShowLevel() {
  const bool open = LevelProgress::HighestLevelReached() >= _levelNumber;
  if (_currentButton) _currentButton->interactable = open;
  if (bs::Text* number = _numberTxt.get()) number->text = std::to_string(_levelNumber);
  if (bs::GameObject* lock = _lock.get()) lock->SetActive(!open);
  const int best = LevelProgress::BestStars(_levelNumber);
  // With a best of 2, stars 0 and 1 show and star 2 is hidden.
  for (std::size_t i = 0; i < _stars.size(); ++i)
    if (bs::GameObject* star = _stars[i].get()) star->SetActive(static_cast<int>(i) < best);
  // Outside a level scene there is no number, and an empty optional equals no level, so the marker
  // stays hidden.
  const bool playing = LevelNumberOf(bs::SceneManager::GetActiveScene().name()) == _levelNumber;
  if (bs::GameObject* marker = _currentMarker.get()) marker->SetActive(playing);
}

void RoadmapButton::LoadLevel() {
  bs::Log::Info("button clicked");
  if (bs::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
  bs::SceneManager::LoadScene("Level " + std::to_string(_levelNumber));
}

}  // namespace KX
