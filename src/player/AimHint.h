#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {
class LineRenderer;
class Scene;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class AimingLineDots;
class GameManager;
class MenuManager;

// The hint: once a round of a level has been lost, every later round of it
// opens with the first shot of the level's stored solution drawn from the
// muzzle along the bullet's path as the aim guide draws it (or a faint
// straight line without a dotted renderer), for `showSeconds` or until the
// player touches, whichever comes first. Once a round. The solutions ship
// with the content as replay inputs, solutions/level<N>.json; a level without
// one gets no hint.
//
// A solution whose first shot waits for a mover (it is let go later than the
// first moment play allows, or the map's property `timing` is true) also
// shows when to let go:
// the path beats three times in the last second before that moment and
// swells at it, timed in game seconds since the scene loaded (the movers run
// from the load), and stays up through the moment although the finger comes.
class AimHint : public bs::Component {
 public:
  // The first shot of a solution.
  struct Shot {
    bs::Vec2 target;       // world point of the shot
    double releaseAt = 0;  // game seconds since the scene loaded at which it is let go
    bool waits = false;    // let go later than the first moment play allows: the timing matters
  };

  float showSeconds = 3.0f;  // game seconds
  float length = 6.0f;       // world units, as the aim line; the straight line's
  float reach = 40.0f;       // world units, the longest leg of the path

  void Constructor(GameManager* gameManager, MenuManager* menuManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool showing() const { return showing_; }
  // Whether the timing beat is on now (a beat or the swell at the moment).
  bool beating() const { return beat_ > 0; }
  // What the hint shows; nullopt: no hint.
  const std::optional<Shot>& shot() const { return shot_; }
  void SetShot(std::optional<Shot> shot) { shot_ = shot; }
  // A shot toward `target` that does not wait.
  void SetTarget(std::optional<bs::Vec2> target);

  // The first shot of a stored solution file; nullopt when there is none.
  static std::optional<Shot> FirstShotOf(int levelNumber);
  // Whether the scene's map has the property `timing` set true: its idea is timing.
  static bool MapSaysTiming(const bs::Scene& scene);
  // Whether a round of the scene has been lost in this run of the game.
  static bool LostBefore(const std::string& scene);
  static void ForgetLosses();

 private:
  void Show();
  void Hide();
  void OnTouch();
  void Beat(double now);

  GameManager* _gameManager = nullptr;
  bs::Ref<MenuManager> _menuManager;
  bs::LineRenderer* _line = nullptr;
  AimingLineDots* _dots = nullptr;
  std::optional<Shot> shot_;
  double loadedAt_ = 0;  // game time of the scene's load
  bool lossNoted_ = false;
  bool shown_ = false;  // this round
  bool showing_ = false;
  float remaining_ = 0;
  float beat_ = 0;  // 0..1, how far the dots swell now
};

}  // namespace KX
