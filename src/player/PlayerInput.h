#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "shared/PlayEvents.h"

namespace bs::inject {
class Container;
}

namespace KX {

class GameManager;
class MenuManager;
class PlayerAim;
class PlayerController;

// Touch input of play: a touch that begins off the UI starts aiming, the aim
// target follows the finger, lifting the finger fires, anywhere but back on
// the slingshot, which cancels the aim. Only touch 0 is read.
class PlayerInput : public bs::Component {
 public:
  static inline bs::Event<>& OnTouchBegin = PlayEvents::OnTouchBegin;
  static inline bs::Event<>& OnTouchEnd = PlayEvents::OnTouchEnd;  // raised after the shot

  bool _isTouching = false;  // a touch is being aimed
  bool _canShoot = true;     // input is accepted; the round only ever turns it off

  // World units around the muzzle point where a release cancels the aim: a
  // fingertip at the level's scale.
  static constexpr float kCancelRadius = 0.7f;

  void Constructor(GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { HandleInput(); }

 private:
  void CanShoot();
  void HandleInput();
  void StartTouch();
  void EndTouch();
  bool ReleasedOnSlingshot() const;

  PlayerController* _playerController = nullptr;  // same object
  PlayerAim* _playerAim = nullptr;                // same object
  GameManager* _gameManager = nullptr;
  bs::Ref<MenuManager> _menuManager;  // play starts with its start button
};

}  // namespace KX
