#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {
struct Collision2D;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class LevelManager;
struct Level;

// What platforms and spinners share: they start on the level's first frame, on
// a bullet hit, or when a wired event calls OnMove, and OnStop freezes them.
// They are placed each frame, not pushed by physics.
class MovingObject : public bs::Component {
 public:
  void Constructor(LevelManager* levelManager) { _levelManager = levelManager; }
  void Inject(bs::inject::Container& container) override;
  void Start() override { FirstFrame(); }
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;

  virtual void OnMove() { _autoStart = true; }
  virtual void OnStop() { _autoStart = false; }
  bool moving() const { return _autoStart; }

  bool _autoStart = false;            // moves from the first frame; at run time, whether it moves
  bool _autoStartWithBullet = false;  // starts when the bullet hits it
  float _speed = 1.5f;                // rad/s for a platform, degrees/s for a spinner

 protected:
  virtual void FirstFrame();

  const Level* _level = nullptr;  // the current level's asset, once known
  LevelManager* _levelManager = nullptr;
  bool _hasStarted = false;  // the platform's clock runs
  bs::Vec3 _startPosition;   // world, on the first frame
};

}  // namespace KX
