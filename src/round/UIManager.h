#pragma once

#include <cstdint>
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
class Round;
class IAnalytics;

// The HUD of a level scene: bullet counter, level label, the win, game-over
// and no-ads panels and the skip button. Each shot takes a bullet of the
// round; the label follows the round's count, and when the round is out of
// bullets the HUD stops the shots and starts the round controller's
// game-over routine. Other parts of the round switch its panels directly.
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

  // The round's bullets left, from the delayed set-up on; 0 before it.
  int bulletUICounter() const;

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
  IAnalytics* _analytics = nullptr;

  void InitWithInvoke();
  void OutOfBullets();
  void ShowBullets(int left);

  LevelManager* _levelManager = nullptr;
  PlayerInput* _playerInput = nullptr;
  GameManager* _gameManager = nullptr;
  Round* _round = nullptr;  // the round controller's
  std::uint64_t bulletsWatch_ = 0, outWatch_ = 0;
  bool _counterSetUp = false;    // by the delayed set-up
  bool _outBeforeSetUp = false;  // the last bullet went before it: the round ends at the set-up
};

}  // namespace KX
