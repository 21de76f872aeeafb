#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace bs {
class GameObject;
}

namespace KX {

class EnemyManager;
class GameManager;
class PlayerController;
class PlayerInput;
class StarManager;

// Where a level's round stands between two frames, as the solver sees it.
struct RoundState {
  bool won = false;  // the round's outcome, as the HUD and the replay's report have it
  bool lost = false;
  bool mayShoot = false;
  int stars = 0;
  int bulletsLeft = 0;
  int missed = 0;
  std::uint64_t dead = 0;  // one bit per enemy, in the order of "AllEnemy"'s children
};

// Reads the round of the loaded level for the solver. The managers are found
// once, when it is made, and stay put for the round (nothing reloads the
// scene while the solver plays), so reading after every frame costs little.
class RoundProbe {
 public:
  RoundProbe();

  // False when the scene is no level the solver can play.
  bool ok() const { return ok_; }
  RoundState Read() const;
  int bulletBudget() const;
  std::optional<bs::Vec2> muzzle() const;
  // Where the enemies still alive stand, in the order of "AllEnemy"'s children.
  std::vector<bs::Vec2> livingEnemies() const;
  // Tells positions apart that play on alike: which colliders are still in
  // play and where they stand (to a quarter of a unit and 15 degrees), with
  // the kills, misses and bullets left. Equal outcomes of different shots merge.
  std::uint64_t Signature() const;

 private:
  GameManager* round_ = nullptr;
  EnemyManager* enemies_ = nullptr;
  StarManager* stars_ = nullptr;
  PlayerInput* input_ = nullptr;
  PlayerController* shooter_ = nullptr;
  std::vector<bs::Ref<bs::GameObject>> enemyObjects_;
  bool ok_ = false;
};

}  // namespace KX
