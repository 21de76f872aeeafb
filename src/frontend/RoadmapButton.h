#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bs {
class Button;
class Text;
}  // namespace bs

namespace KX {

// One button of the level roadmap, configured by its object's name: a level
// number, or "Back" for the level last opened. Levels up to the highest one
// reached open; a level button may show its number, a lock while closed, its
// best stars, and a mark on the level being played.
class RoadmapButton : public bs::Component {
 public:
  bs::Ref<bs::Text> _numberTxt;                 // shows the level number
  bs::Ref<bs::GameObject> _lock;                // shown while the level is closed
  std::vector<bs::Ref<bs::GameObject>> _stars;  // the best rating's stars, in order
  bs::Ref<bs::GameObject> _currentMarker;       // shown on the level being played

  void Start() override;
  int levelNumber() const { return _levelNumber; }

 private:
  void LoadLevel();
  void ShowLevel();

  int _levelNumber = 0;
  bs::Button* _currentButton = nullptr;
  std::string _buttonName;
};

}  // namespace KX
