#pragma once

// Something that fires one shot when asked; the player's slingshot is the
// only one.
class IShooter {
 public:
  virtual ~IShooter() = default;
  virtual void Shoot() = 0;
};
