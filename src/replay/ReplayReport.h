#pragma once

#include <nlohmann/json_fwd.hpp>

namespace KX {

// The game's fields of a replay's report, read from the loaded scenes (the
// active one first) as the run ends: the round's result, rating, coins, bullets and enemies, and
// where the player's muzzle point and every enemy stand, the last aim guide
// drawn and where the latest bullet first touched something solid. A scene
// that is no level reports "playing", zeros, no player, no enemies and no guide.
void AddReplayReport(nlohmann::ordered_json& report);

}  // namespace KX
