#include "solver/RoundProbe.h"

#include <cmath>

#include "frontend/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "props/PushingButton.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/StarManager.h"
#include "shared/CharacterBase.h"
#include "shared/Level.h"
#include "shared/Tags.h"

namespace KX {
namespace {

// An enemy gone, or no character any more, counts as dead.
bool Dead(const bs::GameObject* enemy) {
  const auto* character = enemy ? enemy->GetComponent<CharacterBase>() : nullptr;
  return !character || character->_characterIsDead;
}

struct Hash {
  std::uint64_t value = 1469598103934665603ull;
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      value ^= (v >> (8 * i)) & 0xff;
      value *= 1099511628211ull;
    }
  }
};

}  // namespace

RoundProbe::RoundProbe() {
  round_ = bs::SceneManager::FindInLoadedScenes<GameManager>();
  enemies_ = bs::SceneManager::FindInLoadedScenes<EnemyManager>();
  stars_ = bs::SceneManager::FindInLoadedScenes<StarManager>();
  input_ = bs::SceneManager::FindInLoadedScenes<PlayerInput>();
  shooter_ = bs::SceneManager::FindInLoadedScenes<PlayerController>();
  for (const bs::Scene* scene : bs::SceneManager::LoadedScenes())
    if (bs::GameObject* all = scene->FindObject(Names::AllEnemy, true)) {
      for (bs::Transform* child : all->transform().children()) enemyObjects_.emplace_back(&child->gameObject());
      break;
    }
  // The dead enemies travel as bits of one word.
  ok_ = round_ && enemies_ && stars_ && input_ && shooter_ && enemyObjects_.size() <= 64;
}

RoundState RoundProbe::Read() const {
  const Round& round = round_->round();
  RoundState s;
  s.stars = stars_->lastStars();
  s.won = round.won();
  s.lost = round.lost();
  s.bulletsLeft = round.bulletsLeft();
  s.missed = round.misses();
  for (std::size_t i = 0; i < enemyObjects_.size(); ++i)
    if (Dead(enemyObjects_[i].get())) s.dead |= std::uint64_t{1} << i;
  // The player may shoot once the last shot has played out: its bullet gone
  // and every enemy it killed counted out.
  const MenuManager* menu = MenuManager::Instance();
  s.mayShoot = !s.won && !s.lost && menu && menu->_gameStarted() && input_->_canShoot && s.bulletsLeft > 0 &&
               round.enemiesLeft() > 0 && !round.StillInPlay();
  return s;
}

int RoundProbe::bulletBudget() const {
  LevelManager* level = bs::SceneManager::FindInLoadedScenes<LevelManager>();
  const Level* asset = level ? level->CurrentLevelAsset() : nullptr;
  return asset ? asset->playerSettings.bulletQuantity : round_->round().bulletsLeft();
}

std::optional<bs::Vec2> RoundProbe::muzzle() const {
  const bs::GameObject* point = shooter_->_shootPosition.get();
  if (!point) return std::nullopt;
  return point->transform().position().xy();
}

std::vector<bs::Vec2> RoundProbe::livingEnemies() const {
  std::vector<bs::Vec2> out;
  for (const auto& ref : enemyObjects_)
    if (!Dead(ref.get())) out.push_back(ref->transform().position().xy());
  return out;
}

std::uint64_t RoundProbe::Signature() const {
  const RoundState s = Read();
  Hash h;
  h.Add(s.dead);
  h.Add(static_cast<std::uint64_t>(s.missed));
  h.Add(static_cast<std::uint64_t>(s.bulletsLeft));
  for (const bs::Scene* scene : bs::SceneManager::LoadedScenes())
    for (const bs::Collider2D* collider : scene->FindObjectsOfType<bs::Collider2D>(true)) {
      const bool inPlay = collider->gameObject().activeInHierarchy() && collider->enabled();
      h.Add(inPlay);
      if (!inPlay) continue;
      // Where it stands, whatever moves it (a body, a tween, a routine): a
      // moving platform's phase or a swinging barrel's angle, roughly.
      const bs::Transform& t = collider->transform();
      h.Add(static_cast<std::uint64_t>(std::lround(t.position().x * 4)));
      h.Add(static_cast<std::uint64_t>(std::lround(t.position().y * 4)));
      h.Add(static_cast<std::uint64_t>(std::lround(t.rotation() / 15)));
    }
  // A button pushed by the shot that just ended may have moved nothing yet
  // (its door starts sliding that frame): it is still another position.
  for (const bs::Scene* scene : bs::SceneManager::LoadedScenes())
    for (const PushingButton* button : scene->FindObjectsOfType<PushingButton>(true)) h.Add(button->buttonPushed());
  return h.value;
}

}  // namespace KX
