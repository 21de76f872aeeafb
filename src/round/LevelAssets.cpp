#include "round/LevelAssets.h"

#include <charconv>
#include <string_view>

#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/render/Sprite.h"

namespace bs::content {

void RecordDescription<KX::PlayerSettings>::Describe(TypeBuilder<KX::PlayerSettings>& d) {
  d.Field("bulletQuantity", &KX::PlayerSettings::bulletQuantity)
      .Field("ricochetQuantity", &KX::PlayerSettings::ricochetQuantity)
      .Field("bulletSpeed", &KX::PlayerSettings::bulletSpeed)
      .Field("firstHoldThresholdTime", &KX::PlayerSettings::firstHoldThresholdTime);
}

void RecordDescription<KX::EnemySettings>::Describe(TypeBuilder<KX::EnemySettings>& d) {
  d.Field("shooterBulletSpeed", &KX::EnemySettings::shooterBulletSpeed)
      .Field("shooterShootingInterval", &KX::EnemySettings::shooterShootingInterval)
      .Field("reactionCounter", &KX::EnemySettings::reactionCounter);
}

void RecordDescription<KX::MiscSettings>::Describe(TypeBuilder<KX::MiscSettings>& d) {
  d.Field("background", &KX::MiscSettings::background);
}

void RecordDescription<KX::Level>::Describe(TypeBuilder<KX::Level>& d) {
  d.Field("playerSettings", &KX::Level::playerSettings)
      .Field("enemySettings", &KX::Level::enemySettings)
      .Field("miscSettings", &KX::Level::miscSettings);
}

}  // namespace bs::content

namespace KX {
namespace {

using Kind = bs::content::MapSetting::Kind;

int Whole(std::string_view text) {
  int value = 0;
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

std::string LevelAssetFolder(const bs::content::ContentLibrary& library) {
  for (const auto& folder : library.project().configAssets)
    if (folder.type == "Level") return folder.folder;
  return "resources/Configs/LevelConfigs";
}

std::vector<Level> LoadLevelAssets(const bs::content::ContentLibrary& library, std::vector<std::string>* problems) {
  bs::content::Diagnostics diagnostics;
  auto assets = bs::content::LoadConfigAssets<Level>(library, LevelAssetFolder(library), "Level", diagnostics);
  Report(diagnostics, problems);
  std::vector<Level> levels;
  for (auto& asset : assets) {
    asset.data.name = asset.name;
    if (const auto* level = library.FindLevel(asset.number))
      asset.data = LevelFromMap(library, level->map, std::move(asset.data), problems);
    levels.push_back(std::move(asset.data));
  }
  return levels;
}

}  // namespace KX
