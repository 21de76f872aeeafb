#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {
class LineRenderer;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class GameManager;

// The hint: once a round of a level has been lost, every later round of it
// opens with the first shot of the level's stored solution drawn as a faint
// line from the muzzle, for `showSeconds` or until the player touches,
// whichever comes first. Once a round. The solutions ship with the content
// as replay inputs, solutions/level<N>.json; a level without one gets no hint.
class AimHint : public bs::Component {
 public:
  float showSeconds = 3.0f;  // game seconds
  float length = 6.0f;       // world units, as the aim line

  void Construct(GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool showing() const { return showing_; }
  // Where the hint points: the first shot's world point; nullopt: no hint.
  const std::optional<bs::Vec2>& target() const { return target_; }
  void SetTarget(std::optional<bs::Vec2> target) { target_ = target; }

  // The first shot of a stored solution file; nullopt when there is none.
  static std::optional<bs::Vec2> FirstShotOf(int levelNumber);
  // Whether a round of the scene has been lost in this run of the game.
  static bool LostBefore(const std::string& scene);
  static void ForgetLosses();

 private:
  void Show();
  void Hide();

  GameManager* _gameManager = nullptr;
  bs::LineRenderer* _line = nullptr;
  std::optional<bs::Vec2> target_;
  bool lossNoted_ = false;
  bool shown_ = false;  // this round
  bool showing_ = false;
  float remaining_ = 0;
};

}  // namespace KX
