/*
 * Binds the level records to their stored field names and loads the project's levels.
 * LoadLevelAssets finds the folder, has the content library read each asset through the Describe
 * functions, and hands back plain Level values that carry their asset's name.
 */
#include "round/LevelAssets.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/AssetFields.h"

namespace bs::content {

// The strings are the keys in the stored data: a member can be renamed freely, but a changed
// string no longer matches existing assets.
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

std::string LevelAssetFolder(const bs::content::ContentLibrary& library) {
  // The first entry of type "Level" decides; the fixed path below serves a project that lists
  // none.
  for (const auto& folder : library.project().configAssets)
    if (folder.type == "Level") return folder.folder;
  return "resources/Configs/LevelConfigs";
}

std::vector<Level> LoadLevelAssets(const bs::content::ContentLibrary& library, std::vector<std::string>* problems) {
  bs::content::Diagnostics diagnostics;
  auto assets = bs::content::LoadConfigAssets<Level>(library, LevelAssetFolder(library), "Level", diagnostics);
  diagnostics.LogAll();
  // Appends, so entries the caller already holds are kept.
  if (problems)
    for (const auto& p : diagnostics.problems()) problems->push_back(p.Format());
  std::vector<Level> levels;
  for (auto& asset : assets) {
    // The name is not among the described fields, so it is copied from the asset before the data
    // is moved out.
    asset.data.name = asset.name;
    levels.push_back(std::move(asset.data));
  }
  return levels;
}

}  // namespace KX
