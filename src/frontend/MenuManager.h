#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace KX {

// Knows whether play has started in the current level scene: false when the
// scene opens, true 0.1 s after the start button.
class MenuManager : public bs::Component {
 public:
  // The class-wide slot keeps one menu manager; the game's objects have it
  // injected, and only the tools that look into a running level read it.
  static MenuManager* Instance() { return instance_.get(); }

  bool _gameStarted() const { return gameStarted_; }

  void Awake() override;
  void GameStarted() { StartRoutine(IEGameStarted()); }
  bs::Routine IEGameStarted();

 private:
  static inline bs::Ref<MenuManager> instance_;
  bool gameStarted_ = false;
};

}  // namespace KX
