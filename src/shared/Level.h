#pragma once

#include <string>

namespace bs {
class Sprite;
}

namespace KX {

// Shot and budget tuning of a level.
struct PlayerSettings {
  int bulletQuantity = 10;              // bullets of the round
  int ricochetQuantity = 30;            // bounces a bullet may make
  int bulletSpeed = 5;                  // impulse that launches a bullet
  float firstHoldThresholdTime = 2.0f;  // seconds; kept in the data, read by nobody
};

// Enemy tuning of a level; kept in the data, read by nobody.
struct EnemySettings {
  float shooterBulletSpeed = 10.0f;
  float shooterShootingInterval = 0.0f;  // seconds
  float reactionCounter = 2.0f;
};

// How a level looks beyond its map.
struct MiscSettings {
  const bs::Sprite* background = nullptr;  // drawn instead of the level base's background; none: that one
};

// The settings of one level, read from its map's properties (see
// DeclareLevelSettings) and read-only at run time.
struct Level {
  std::string name;  // the level's scene name, "Level" + its number
  PlayerSettings playerSettings;
  EnemySettings enemySettings;
  MiscSettings miscSettings;
};

}  // namespace KX
