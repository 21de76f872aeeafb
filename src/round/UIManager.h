#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs {
class Text;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class LevelManager;
class PlayerInput;
class GameManager;

// The HUD of a level scene: bullet counter, level label, the win, game-over
// and no-ads panels and the skip button. It keeps its own count of bullets
// left and starts the round controller's game-over routine at 0. Other parts
// of the round write into its labels and switch its panels directly.
class UIManager : public bs::Component {
 public:
  bs::Ref<bs::Text> _totalCoinWinPanelTxt;   // coin balance on the win panel
  bs::Ref<bs::Text> _gainedCoinsTxt;         // coins won in the round
  bs::Ref<bs::Text> _missesTxt;              // the win panel's count of missed shots
  bs::Ref<bs::Text> _bulletTxt;              // bullets left
  bs::Ref<bs::Text> _leveNumberCompleteTXT;  // win panel's level-complete text
  bs::Ref<bs::Text> _leveNumberInGameTXT;    // level label during play
  bs::Ref<bs::GameObject> _gameUI;           // group of the in-game controls
  bs::Ref<bs::GameObject> _gameOverPanel;
  bs::Ref<bs::Text> _gameOverTitleTxt;     // says why the round was lost
  bs::Ref<bs::GameObject> _nAvailableAds;  // "no advertisement available"
  bs::Ref<bs::GameObject> _winPanel;
  bs::Ref<bs::GameObject> _skipButton;         // carries a pulse
  bs::Ref<bs::GameObject> _restartButton;      // carries a pulse, for a round that can no longer be won
  bs::Ref<bs::GameObject> _endingPanel;        // every level done; leads to the roadmap
  std::vector<bs::Ref<bs::GameObject>> _star;  // star images of the win panel, in order
  float _closeDuration = 0.1f;                 // seconds, delay of OpenClosePanelWithDelay

  // Layout units (of the 1080 x 1920 reference): about 20 pixels on a 540 x
  // 960 view, the smallest a title of the panels is set in.
  static constexpr int kTitleMinFontSize = 40;

  int bulletUICounter() const { return _bulletUICounter; }

  void Constructor(LevelManager* levelManager, PlayerInput* playerInput, GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateBulletQty();
  // Shows the game-over panel; a reason, when known, becomes its title.
  void GameOverUI(const std::string& reason = {});
  void StayTuned();
  // After the last level: the ending panel in place of the win panel.
  void ShowEnding();
  void OpenClosePanelWithDelay(bs::GameObject* panel);
  bs::Routine IEOpenWithDelay(bs::Ref<bs::GameObject> panel);

 private:
  void InitWithInvoke();
  void OutOfBullets();

  LevelManager* _levelManager = nullptr;
  PlayerInput* _playerInput = nullptr;
  GameManager* _gameManager = nullptr;
  int _bulletUICounter = 0;
  bool _counterSetUp = false;  // by the delayed set-up
  int _shotsBeforeSetUp = 0;
};

}  // namespace KX
