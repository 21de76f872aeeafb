/*
 * Gathers the state of a finished run into the caller's JSON report, reading the loaded scenes
 * without changing them. AddReplayReport looks up the managers, then lets the helpers above it
 * turn the outcome, the muzzle point, the enemies, the guide and the contacts into JSON values. A
 * missing object never stops the report: its field becomes a zero, a null, an empty list or
 * "playing". The report keeps its keys in the order they are assigned.
 */
#include "replay/ReplayReport.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "enemies/CharacterDialogue.h"
#include "platform/app/ReplayReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Text.h"
#include "player/AimingLine.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"
#include "round/CoinManager.h"
#include "round/GameManager.h"
#include "round/Round.h"
#include "round/StarManager.h"
#include "shared/CharacterBase.h"
#include "shared/SaveKeys.h"
#include "shared/Tags.h"

namespace KX {
namespace {

using nlohmann::ordered_json;

// The active scene first, then the one kept across loads, where an object
// marked to survive takes its components along.
const bs::GameObject* FindObject(std::string_view name) {
  for (const bs::Scene* scene : bs::SceneManager::LoadedScenes())
    if (const bs::GameObject* found = scene->FindObject(name, true)) return found;
  return nullptr;
}

// A null round, as in a scene without a GameManager, falls through to "playing", the same word an
// undecided round gets.
const char* Result(const Round* round) {
  if (round && round->won()) return "won";
  if (round && round->lost()) return "lost";
  return "playing";
}

ordered_json Point(bs::Vec3 p) { return {{"x", bs::ReportNumber(p.x)}, {"y", bs::ReportNumber(p.y)}}; }

ordered_json Points(std::span<const bs::Vec2> points) {
  // Made an array explicitly, because a default JSON value is null: with no points the field is
  // then [] and not null.
  ordered_json list = ordered_json::array();
  for (bs::Vec2 p : points) list.push_back(Point({p.x, p.y, 0}));
  return list;
}

// The last guide drawn while aiming; null before the first.
ordered_json AimGuide() {
  const auto* line = bs::SceneManager::FindInLoadedScenes<AimingLine>();
  if (!line || line->path().points().empty()) return nullptr;
  // The JSON library reads a braced list of pairs as an object only while each pair starts with a
  // string, so a new row needs its key first.
  return {{"guide", line->guide() == AimingLine::Guide::Bounce ? "bounce" : "line"},
          {"points", Points(line->path().points())},
          {"contacts", Points(line->path().contacts())}};
}

ordered_json Player() {
  const auto* shooter = bs::SceneManager::FindInLoadedScenes<PlayerController>();
  if (!shooter || !shooter->_shootPosition) return nullptr;
  return Point(shooter->_shootPosition->transform().position());
}

// The children of "AllEnemy" in their order, dead or alive.
ordered_json Enemies() {
  ordered_json list = ordered_json::array();
  const bs::GameObject* all = FindObject(Names::AllEnemy);
  // Without the enemies' parent the field is an empty list, the same as for a parent with no
  // children.
  if (!all) return list;
  for (const bs::Transform* child : all->transform().children()) {
    const bs::GameObject& enemy = child->gameObject();
    const auto* character = enemy.GetComponent<CharacterBase>();
    ordered_json entry = {{"name", enemy.name()}};
    // Merges x and y into the entry itself, so that they stand beside "name" and not in a nested
    // object.
    entry.update(Point(child->position()));
    // A child without a CharacterBase is listed too, as not dead.
    entry["dead"] = character && character->_characterIsDead;
    // The sentence the looks' random source picked, while its bubble is up.
    if (const auto* dialogue = enemy.GetComponent<CharacterDialogue>();
        dialogue && dialogue->_dialoguePanel && dialogue->_dialoguePanel->activeInHierarchy())
      entry["says"] = dialogue->_dialogueText ? dialogue->_dialogueText->text : "";
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

void AddReplayReport(ordered_json& report) {
  const auto* stars = bs::SceneManager::FindInLoadedScenes<StarManager>();
  const auto* coins = bs::SceneManager::FindInLoadedScenes<CoinManager>();
  const auto* controller = bs::SceneManager::FindInLoadedScenes<GameManager>();
  const Round* round = controller ? &controller->round() : nullptr;

  report["result"] = Result(round);
  report["stars"] = stars ? stars->lastStars() : 0;
  report["accuracy"] = bs::ReportNumber(stars ? stars->lastAccuracy() : 0.0f);
  report["roundCoins"] = coins ? coins->_currentLevelCoin : 0;
  // Read from the store, so it needs no CoinManager in the scene. CoinManager credits the round's
  // coins when the level completes, so after a win this balance already holds "roundCoins".
  report["coinBalance"] = bs::SecurePrefs::GetInt(SaveKeys::Coin, 0);
  report["bulletsLeft"] = round ? round->bulletsLeft() : 0;
  report["enemiesLeft"] = round ? round->enemiesLeft() : 0;
  report["player"] = Player();
  report["enemies"] = Enemies();
  report["aimGuide"] = AimGuide();
  // Asked of the class and not of an object, so no bullet has to be found in a scene.
  report["bulletContacts"] = Points(PlayerBullet::LatestFlightContacts());
}

}  // namespace KX
