/*
 * Keeps one program-wide list of declared map settings, looked up by name.
 */
#include "platform/content/MapSettings.h"

namespace bs::content {
namespace {

std::deque<MapSetting>& Declared() {
  static std::deque<MapSetting> settings;
  return settings;
}

}  // namespace

void MapSettings::Declare(MapSetting setting) {
  for (MapSetting& s : Declared())
    if (s.name == setting.name) {
      s = std::move(setting);
      return;
    }
  // A deque's push_back moves no existing element, so pointers that Find gave out earlier stay
  // valid.
  Declared().push_back(std::move(setting));
}

const MapSetting* MapSettings::Find(std::string_view name) {
  for (const MapSetting& s : Declared())
    if (s.name == name) return &s;
  return nullptr;
}

const std::deque<MapSetting>& MapSettings::All() { return Declared(); }

}  // namespace bs::content
