#include "round/LevelManager.h"

#include "platform/content/Content.h"
#include "platform/content/MapScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SaveTogether.h"
#include "round/GameManager.h"
#include "round/LevelAssets.h"
#include "round/LevelProgress.h"
#include "round/UIManager.h"
#include "shared/SaveKeys.h"

namespace KX {

void LevelManager::Constructor(UIManager* uiManager, GameManager* gameManager) {
  _uiManager = uiManager;
  _gameManager = gameManager;
}

void LevelManager::Inject(bs::inject::Container& container) { container.Call(this, &LevelManager::Constructor); }

void LevelManager::SetLevelAssets(std::vector<Level> assets) {
  _levelAssets = std::move(assets);
  assetsGiven_ = true;
}

void LevelManager::AddAllScenesToArray() {
  if (!assetsGiven_) {
    if (const auto* library = bs::content::ActiveContent())
      _levelAssets = LoadLevelAssets(*library);
    else
      bs::Log::Error("no content is open: the level has no settings");
  }
  // Settled from the saved index before this scene rewrites it.
  LevelProgress::HighestLevelReached();
  _currentLevelIndex = LoadCurrentLevelIndex();
}

int LevelManager::LoadCurrentLevelIndex() {
  if (auto number = LevelNumberOf(bs::SceneManager::GetActiveScene().name())) _currentLevelIndex = *number;
  if (!bs::PlainPrefs::HasKey(SaveKeys::CurrentLevelIndex))
    bs::PlainPrefs::SetInt(SaveKeys::CurrentLevelIndex, 0);
  else if (bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex) >= 0)
    bs::PlainPrefs::SetInt(SaveKeys::CurrentLevelIndex, _currentLevelIndex);
  return bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex);
}

void LevelManager::SaveCurrentLevelNumber(int levelIndex) {
  bs::PlainPrefs::SetInt(SaveKeys::CurrentLevelIndex, levelIndex);
  bs::PlainPrefs::Save();
}

const Level* LevelManager::FindAsset(int levelNumber) const {
  for (const Level& level : _levelAssets)
    if (LevelNumberOf(level.name) == levelNumber) return &level;
  return nullptr;
}

bool LevelManager::completed() const { return _gameManager && _gameManager->round().won(); }

int LevelManager::RunningLevelNumber() const {
  return LevelNumberOf(bs::SceneManager::GetActiveScene().name()).value_or(_currentLevelIndex);
}

const Level* LevelManager::CurrentLevelAsset() {
  int stored = bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex);
  if (stored < 0 || stored > 1000) {
    stored = 1;
    SaveCurrentLevelNumber(stored);
  }
  // Every reader gets the running level's own asset: the saved index lags on a
  // first run and leads by one after a win, so the scene's number decides.
  const std::string& scene = bs::SceneManager::GetActiveScene().name();
  const bs::content::MapScene* map = bs::content::PlayedMapFor(scene);
  int number = LevelNumberOf(scene).value_or(stored);
  if (map && mapLevel_.name.empty()) {
    // A played map is its own level, whatever the content's map of its number sets.
    if (const auto* library = bs::content::ActiveContent()) mapLevel_ = LevelFromMap(*library, map->file, Level{});
    mapLevel_.name = map->sceneName;
  }
  const Level* asset = map ? &mapLevel_ : FindAsset(number);
  if (!asset) {
    if (_levelAssets.empty()) {
      bs::Log::Error("no levels: level " + std::to_string(number) + " has no map");
      return nullptr;
    } else {
      // The nearest level below, else the first: a playable round beats none.
      asset = &_levelAssets.front();
      for (const Level& level : _levelAssets)
        if (LevelNumberOf(level.name).value_or(0) <= number) asset = &level;
      bs::Log::Error("no map of level " + std::to_string(number) + "; using " + asset->name);
    }
  }
  // Every manager asks for the asset, many times a round: said once a scene.
  if (!assetNamed_) bs::Log::Info(asset->name);
  assetNamed_ = true;
  return asset;
}

void LevelManager::SettingPrimarySetting() {
  // The asset every other reader gets, a stand-in included: the round's
  // count is the only one, and without a budget the round could never end.
  const Level* level = CurrentLevelAsset();
  if (!level) return;
  // The HUD's label follows the round's count.
  if (_gameManager) _gameManager->SetCurrentLevelBullets(level->playerSettings.bulletQuantity);
}

void LevelManager::LevelComplete() {
  // A round is won once: a late count-out after the win must not pay coins
  // and report stars a second time.
  if (!_gameManager || !_gameManager->round().Win()) {
    if (_gameManager && _gameManager->round().lost())
      bs::Log::Warning("the round is already lost; the late count-out does not win it");
    return;
  }
  // The round's outcome (the way on, the stars, the coins) reaches the disk
  // whole or not at all, though it lies in both stores.
  bs::SaveTogether together;
  // The way on is open from the moment of the win, whatever happens next.
  if (const int next = RunningLevelNumber() + 1; FindAsset(next)) LevelProgress::RecordReached(next);
  OnLevelCompleted.Raise();
  StartRoutine(IELevelComplete());
}

bs::Routine LevelManager::IELevelComplete() {
  co_await bs::Wait::Seconds(0.3f);
  int next = _currentLevelIndex + 1;
  if (FindAsset(next)) {
    SaveCurrentLevelNumber(next);
    if (_uiManager && _uiManager->_winPanel) _uiManager->_winPanel->SetActive(true);
  } else {
    if (_uiManager && _uiManager->_winPanel) _uiManager->_winPanel->SetActive(true);
    if (_uiManager) _uiManager->StayTuned();
  }
}

}  // namespace KX
