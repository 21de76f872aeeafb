#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "shared/Level.h"

namespace bs::inject {
class Container;
}

namespace KX {

class UIManager;
class GameManager;

// Reads the levels' settings from their maps, works out the level number from the scene name,
// keeps the saved level index, hands out the current level's asset and runs
// the level-complete sequence.
class LevelManager : public bs::Component {
 public:
  static inline bs::Event<> OnLevelCompleted{"OnLevelCompleted"};

  int _currentLevelIndex = 0;  // level number of the running scene, as last worked out

  void Constructor(UIManager* uiManager, GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override { AddAllScenesToArray(); }
  void Start() override { SettingPrimarySetting(); }

  void LevelComplete();
  bs::Routine IELevelComplete();
  void SaveCurrentLevelNumber(int levelIndex);
  // The asset of the saved level index; never null while any asset exists.
  const Level* CurrentLevelAsset();
  int LoadCurrentLevelIndex();

  const std::vector<Level>& levelAssets() const { return _levelAssets; }
  // Tests and tools may hand over assets instead of the content folder's.
  void SetLevelAssets(std::vector<Level> assets);
  // Whether the level of this number has an asset.
  const Level* FindAsset(int levelNumber) const;
  bool completed() const;
  // The number of the level being played: the scene's, else the last worked out.
  int RunningLevelNumber() const;

 private:
  void AddAllScenesToArray();
  void SettingPrimarySetting();

  std::vector<Level> _levelAssets;
  UIManager* _uiManager = nullptr;
  GameManager* _gameManager = nullptr;
  Level mapLevel_;  // a map played on its own (--map), once read
  bool assetNamed_ = false;
  bool assetsGiven_ = false;
};

}  // namespace KX
