/*
 * Turns the text settings of a map into the fields of a Level. One table pairs each setting's
 * declaration with the function that stores it, so what is declared to the map reader and what is
 * applied come from the same row. LevelFromMap reads one map, applies its values over a given
 * Level and reports the problems; LoadLevelAssets repeats that for the library's levels.
 */
#include "round/LevelAssets.h"

#include <charconv>
#include <string_view>

#include "platform/content/ContentLibrary.h"
#include "platform/render/Sprite.h"

namespace KX {
namespace {

using Kind = bs::content::MapSetting::Kind;

int Whole(std::string_view text) {
  int value = 0;
  // from_chars writes nothing when no number leads the text or the number overflows, so the 0
  // above is what remains; it ignores the locale.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

float Real(std::string_view text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The map reader has checked each value against its declaration, so the
// text read back is always a number of the range.
struct LevelSetting {
  bs::content::MapSetting declared;
  void (*apply)(Level& level, const std::string& text);
};

// The two numbers are the least and the greatest value; the File row leaves them 0. The lambdas
// capture nothing, which lets them convert to the plain function pointer in apply.
const LevelSetting kSettings[] = {
    {{"bullets", Kind::Int, 1, 99, "the bullets of a round"},
     [](Level& l, const std::string& t) { l.playerSettings.bulletQuantity = Whole(t); }},
    {{"ricochets", Kind::Int, 0, 1000, "the bounces a bullet may make"},
     [](Level& l, const std::string& t) { l.playerSettings.ricochetQuantity = Whole(t); }},
    {{"bulletSpeed", Kind::Int, 1, 100, "the impulse that launches a bullet"},
     [](Level& l, const std::string& t) { l.playerSettings.bulletSpeed = Whole(t); }},
    {{"firstHoldTime", Kind::Float, 0, 60, "seconds"},
     [](Level& l, const std::string& t) { l.playerSettings.firstHoldThresholdTime = Real(t); }},
    {{"enemyBulletSpeed", Kind::Float, 0, 100, "the speed of an enemy's bullet"},
     [](Level& l, const std::string& t) { l.enemySettings.shooterBulletSpeed = Real(t); }},
    {{"enemyShootInterval", Kind::Float, 0, 60, "seconds between an enemy's shots"},
     [](Level& l, const std::string& t) { l.enemySettings.shooterShootingInterval = Real(t); }},
    {{"enemyReactionTime", Kind::Float, 0, 60, "seconds"},
     [](Level& l, const std::string& t) { l.enemySettings.reactionCounter = Real(t); }},
    {{"background", Kind::File, 0, 0, "the picture drawn behind the level"},
     [](Level& l, const std::string& t) { l.miscSettings.background = bs::Sprite::Load(t); }},
};

// The list is appended to, so the problems of several maps gather in one; a null list skips the
// gathering, not the log.
void Report(const bs::content::Diagnostics& diagnostics, std::vector<std::string>* problems) {
  diagnostics.LogAll();
  if (problems)
    for (const auto& p : diagnostics.problems()) problems->push_back(p.Format());
}

}  // namespace

void DeclareLevelSettings() {
  for (const LevelSetting& s : kSettings) bs::content::MapSettings::Declare(s.declared);
}

void ApplyMapSettings(const bs::content::MapSettingValues& values, Level& level) {
  // A setting the map leaves out keeps the value the level already holds, and a name with no row
  // in the table is skipped.
  for (const auto& [name, text] : values)
    for (const LevelSetting& s : kSettings)
      if (s.declared.name == name) s.apply(level, text);
}

Level LevelFromMap(const bs::content::ContentLibrary& library, const std::filesystem::path& map, Level level,
                   std::vector<std::string>* problems) {
  bs::content::Diagnostics diagnostics;
  ApplyMapSettings(library.ReadMapSettings(map, diagnostics), level);
  Report(diagnostics, problems);
  return level;
}

std::vector<Level> LoadLevelAssets(const bs::content::ContentLibrary& library, std::vector<std::string>* problems) {
  std::vector<Level> levels;
  for (const bs::content::LevelFile& file : library.levels()) {
    // A fresh Level for each map keeps one map's settings out of the next.
    Level level = LevelFromMap(library, file.map, Level{}, problems);
    // LevelManager::FindAsset reads the level number back out of this name.
    level.name = file.sceneName;
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace KX
