#include "player/AimHint.h"

#include <cmath>
#include <nlohmann/json.hpp>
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
#include "player/AimingLineDots.h"
#include "player/AimingLinePath.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "round/GameManager.h"
#include "round/LevelAssets.h"

namespace KX {
namespace {

// The solver presses the first shot at the first frame play allows: the
// start tap's release a frame on, the menu's tenth of a second, a frame to
// press. A first shot later than that by more than a frame waits for something.
constexpr double kFirstMomentAfterTap = 0.125 + 1.0 / 60;
constexpr double kBeatSeconds = 1.0 / 3;  // the count-in's beat
constexpr int kBeats = 3;
constexpr float kBeatScale = 1.0f;  // how much larger a beat draws the dots
constexpr float kSwellScale = 2.2f;

// Kept across the reloads of a retry, for the whole run of the game.
std::set<std::string>& LostScenes() {
  static std::set<std::string> scenes;
  return scenes;
}

std::string SceneName() { return bs::SceneManager::GetActiveScene().name(); }

}  // namespace

bool AimHint::MapSaysTiming(const bs::Scene& scene) {
  const std::string* timing = scene.MapProperty("timing");
  return timing && *timing == "true";
}

std::optional<AimHint::Shot> AimHint::FirstShotOf(int levelNumber) {
  const auto file = bs::Paths::ContentDir() / "solutions" / ("level" + std::to_string(levelNumber) + ".json");
  if (!bs::AssetReader::Exists(file)) return std::nullopt;
  std::string error;
  const auto text = bs::AssetReader::Read(file, error);
  if (!text) return std::nullopt;
  auto script = bs::ReplayScript::Parse(*text, file.string(), error);
  if (!script) return std::nullopt;
  double startTap = 0;
  for (const bs::ReplayAction& a : script->actions()) {
    if (a.kind == bs::ReplayAction::Kind::Tap) startTap = a.at;
    if (a.kind != bs::ReplayAction::Kind::Shoot) continue;
    // The replay lets go `hold` later, a frame at least.
    return Shot{a.world, a.at + std::max(a.hold, 1.0 / 60), a.at > startTap + kFirstMomentAfterTap};
  }
  return std::nullopt;
}

void AimHint::SetTarget(std::optional<bs::Vec2> target) {
  shot_.reset();
  if (target) shot_ = Shot{*target};
}

bool AimHint::LostBefore(const std::string& scene) { return LostScenes().count(scene) > 0; }

void AimHint::ForgetLosses() { LostScenes().clear(); }

void AimHint::Constructor(GameManager* gameManager, MenuManager* menuManager) {
  _gameManager = gameManager;
  _menuManager = menuManager;
}

void AimHint::Inject(bs::inject::Container& container) { container.Call(this, &AimHint::Constructor); }

void AimHint::Awake() { loadedAt_ = bs::Time::GameTime(); }

void AimHint::Start() {
  _line = GetComponent<bs::LineRenderer>();
  _dots = GetComponent<AimingLineDots>();
  if (!shot_)
    if (auto number = LevelNumberOf(SceneName())) shot_ = FirstShotOf(*number);
  // A level whose idea is timing says so in its map, whenever its solution presses.
  if (shot_ && !shot_->waits && LostBefore(SceneName())) shot_->waits = MapSaysTiming(gameObject().scene());
  Hide();
}

void AimHint::OnEnable() { PlayerInput::OnTouchBegin.Subscribe<&AimHint::OnTouch>(this); }

void AimHint::OnDisable() { PlayerInput::OnTouchBegin.Unsubscribe<&AimHint::OnTouch>(this); }

void AimHint::OnTouch() {
  // A hint that times the shot stays for its moment, still ahead: the player aims along it and waits.
  const double now = bs::Time::GameTime() - loadedAt_;
  if (!(shot_ && shot_->waits && now < shot_->releaseAt + kBeatSeconds)) Hide();
}

void AimHint::Update() {
  if (_gameManager && _gameManager->_gameOver()) {
    if (!lossNoted_) LostScenes().insert(SceneName());
    lossNoted_ = shown_ = true;  // the lost round itself gets none
    Hide();
    return;
  }
  const MenuManager* menu = _menuManager.get();
  if (!shown_ && shot_ && menu && menu->_gameStarted() && LostBefore(SceneName())) {
    shown_ = true;
    Show();
  }
  if (!showing_) return;
  remaining_ -= bs::Time::DeltaTime();
  if (remaining_ <= 0) {
    Hide();
    return;
  }
  if (shot_->waits) Beat(bs::Time::GameTime() - loadedAt_);
}

void AimHint::Beat(double now) {
  // Three beats in the last second, then a longer swell at the moment itself.
  const double before = shot_->releaseAt - now;
  float beat = 0;
  if (before <= 0 && before > -kBeatSeconds) {
    beat = static_cast<float>(1 + before / kBeatSeconds) * kSwellScale;
  } else if (before > 0 && before <= kBeats * kBeatSeconds) {
    const double phase = std::fmod(before, kBeatSeconds) / kBeatSeconds;  // 1 down to 0 across a beat
    beat = phase > 0.5 ? static_cast<float>(phase - 0.5) * 2 * kBeatScale : 0;
  }
  beat_ = beat;
  if (_dots) _dots->scale = 1 + beat_;
}

void AimHint::Show() {
  const auto* shooter = gameObject().scene().FindObjectOfType<PlayerController>();
  const bs::GameObject* muzzle = shooter ? shooter->_shootPosition.get() : nullptr;
  if (!muzzle || !shot_) return;
  const bs::Vec2 from = muzzle->transform().position().xy();
  const bs::Vec2 d = shot_->target - from;
  if (d.Length() < 0.00001f) return;
  if (_dots) {
    AimingLinePath path;
    const auto* bullet = gameObject().scene().FindObjectOfType<PlayerBullet>(true);
    path.Trace(from, d, reach, bullet ? AimingLinePath::BulletOf(bullet->gameObject()) : AimingLinePath::Bullet{});
    _dots->SetPoints(path.points());
    _dots->scale = 1;
    _dots->SetEnabled(true);
  } else if (_line) {
    const bs::Vec2 to = from + d.Normalized() * length;
    if (_line->positionCount() < 2) _line->SetPositionCount(2);
    _line->SetPosition(0, {from.x, from.y, 0});
    _line->SetPosition(1, {to.x, to.y, 0});
    _line->SetEnabled(true);
  } else {
    return;
  }
  showing_ = true;
  remaining_ = showSeconds;
  // A timed shot's hint lasts through its moment, when that is still ahead.
  if (shot_->waits) {
    const double untilAfter = shot_->releaseAt + kBeatSeconds - (bs::Time::GameTime() - loadedAt_);
    remaining_ = std::max(remaining_, static_cast<float>(untilAfter));
  }
}

void AimHint::Hide() {
  if (_line) _line->SetEnabled(false);
  if (_dots) _dots->SetEnabled(false);
  showing_ = false;
  beat_ = 0;
}

}  // namespace KX
