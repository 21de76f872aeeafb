#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bs {
class Button;
}

namespace KX {

// One button of the level roadmap, configured by its object's name: a level
// number, or "Back" for the level reached. Levels up to the saved index open.
class RoadmapButton : public bs::Component {
 public:
  void Start() override;
  int levelNumber() const { return _levelNumber; }

 private:
  void LoadLevel();

  int _levelNumber = 0;
  bs::Button* _currentButton = nullptr;
  std::string _buttonName;
};

}  // namespace KX
