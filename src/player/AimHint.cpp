/*
 * Start finds the target and Update decides when the line shows: a lost round puts the scene's
 * name in a set that outlives the component, and a later round of that scene finds it there and
 * calls Show once. Hide ends the hint on a touch, on a timeout or when the round is lost.
 */
#include "player/AimHint.h"

#include <set>
#include <string>

#include "frontend/MenuManager.h"
#include "platform/app/ReplayScript.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/render/LineRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "round/GameManager.h"
#include "round/LevelAssets.h"

namespace KX {
namespace {

// Kept across the reloads of a retry, for the whole run of the game.
std::set<std::string>& LostScenes() {
  static std::set<std::string> scenes;
  return scenes;
}

std::string SceneName() { return bs::SceneManager::GetActiveScene().name(); }

}  // namespace

// A missing, unreadable or unparsable file gives nullopt, as does a script without a shot; the
// error text is dropped. Actions before the first shot are passed over.
std::optional<bs::Vec2> AimHint::FirstShotOf(int levelNumber) {
  const auto file = bs::Paths::ContentDir() / "solutions" / ("level" + std::to_string(levelNumber) + ".json");
  if (!bs::AssetReader::Exists(file)) return std::nullopt;
  std::string error;
  const auto text = bs::AssetReader::Read(file, error);
  if (!text) return std::nullopt;
  auto script = bs::ReplayScript::Parse(*text, file.string(), error);
  if (!script) return std::nullopt;
  for (const bs::ReplayAction& a : script->actions())
    if (a.kind == bs::ReplayAction::Kind::Shoot) return a.world;
  return std::nullopt;
}

bool AimHint::LostBefore(const std::string& scene) { return LostScenes().count(scene) > 0; }

void AimHint::ForgetLosses() { LostScenes().clear(); }

void AimHint::Construct(GameManager* gameManager) { _gameManager = gameManager; }

void AimHint::Inject(bs::inject::Container& container) { container.Call(this, &AimHint::Construct); }

void AimHint::Start() {
  _line = GetComponent<bs::LineRenderer>();
  // A target given through SetTarget before Start is kept, and the solution file is then not read.
  if (!target_)
    if (auto number = LevelNumberOf(SceneName())) target_ = FirstShotOf(*number);
  Hide();
}

void AimHint::OnEnable() { PlayerInput::OnTouchBegin.Subscribe<&AimHint::Hide>(this); }

void AimHint::OnDisable() { PlayerInput::OnTouchBegin.Unsubscribe<&AimHint::Hide>(this); }

void AimHint::Update() {
  if (_gameManager && _gameManager->_gameOver()) {
    if (!lossNoted_) LostScenes().insert(SceneName());
    lossNoted_ = shown_ = true;  // the lost round itself gets none
    Hide();
    return;
  }
  const MenuManager* menu = MenuManager::Instance();
  if (!shown_ && target_ && menu && menu->_gameStarted() && LostBefore(SceneName())) {
    // Set before Show, which may return without drawing, so a failed attempt is not repeated in
    // this round.
    shown_ = true;
    Show();
  }
  if (!showing_) return;
  remaining_ -= bs::Time::DeltaTime();
  if (remaining_ <= 0) Hide();
}

void AimHint::Show() {
  const auto* shooter = gameObject().scene().FindObjectOfType<PlayerController>();
  const bs::GameObject* muzzle = shooter ? shooter->_shootPosition.get() : nullptr;
  if (!_line || !muzzle || !target_) return;
  const bs::Vec2 from = muzzle->transform().position().xy();
  const bs::Vec2 d = *target_ - from;
  // A target on the muzzle gives no direction to draw in.
  if (d.Length() < 0.00001f) return;
  // Only the direction comes from the target. From (0, 0) toward (3, 4) with length 6, the line
  // ends at (3.6, 4.8), past the target.
  const bs::Vec2 to = from + d.Normalized() * length;
  if (_line->positionCount() < 2) _line->SetPositionCount(2);
  _line->SetPosition(0, {from.x, from.y, 0});
  _line->SetPosition(1, {to.x, to.y, 0});
  _line->SetEnabled(true);
  showing_ = true;
  remaining_ = showSeconds;
}

void AimHint::Hide() {
  if (_line) _line->SetEnabled(false);
  showing_ = false;
}

}  // namespace KX
