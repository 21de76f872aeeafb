#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bs {
class Text;
class Button;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class UIManager;
class LevelManager;
class MenuManager;

// Fills the menu overlay of a level scene when it starts and serves its buttons.
class MenuUIManager : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _menuUIParent;  // root of the overlay
  bs::Ref<bs::Text> _levelNumberTxt;
  bs::Ref<bs::Text> _coinMenuQty;
  bs::Ref<bs::Button> _startButton;
  bs::Ref<bs::GameObject> _menuPanel;
  bs::Ref<bs::GameObject> _registerPanel;

  void Constructor(UIManager* uiManager, LevelManager* levelManager, MenuManager* menuManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RegisterSubmitted();
  void LoadScene(const std::string& scene);

 private:
  // Keeps the first overlay; a later copy removes itself. Nobody reads it:
  // the shop has the overlay injected.
  static inline bs::Ref<MenuUIManager> instance_;
  UIManager* _uiManager = nullptr;
  LevelManager* _levelManager = nullptr;
  bs::Ref<MenuManager> _menuManager;
};

}  // namespace KX
