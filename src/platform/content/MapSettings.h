#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bs::content {

// A property of a level's map as a whole that the game reads (its bullets,
// its backdrop), declared by the game with the type and range the map reader
// checks. A map property neither declared nor the reader's own is an error.
struct MapSetting {
  enum class Kind { Int, Float, Bool, File };
  std::string name;
  Kind kind = Kind::Int;
  double min = 0, max = 0;  // inclusive; numbers only
  std::string meaning;      // for messages and the list of known names: "the bullets of a round"
};

class MapSettings {
 public:
  // A second declaration of a name replaces the first.
  static void Declare(MapSetting setting);
  static const MapSetting* Find(std::string_view name);
  static const std::deque<MapSetting>& All();
};

// The settings one map sets, checked, by name as text: numbers as written,
// bools "true" or "false", files relative to the content folder.
using MapSettingValues = std::vector<std::pair<std::string, std::string>>;

}  // namespace bs::content
