#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Diagnostics.h"
#include "platform/core/Math.h"

namespace bs::content {

struct PhysicsConfig {
  float fixedStep = 0.02f;  // seconds per physics step
  int velocityIterations = 8;
  int positionIterations = 3;
  Vec2 gravity{0, -9.81f};  // world units per second squared
  // Bit j of collisionMasks[i] is set when layers i and j collide. Every
  // pair collides unless the project lists it as one that does not.
  std::array<std::uint32_t, 32> collisionMasks = AllCollide();

  bool Collides(int layerA, int layerB) const;
  static std::array<std::uint32_t, 32> AllCollide();
};

// A folder of configuration assets of one registered type, with the word
// their names reduce by ("Level 3" -> 3 for the word "Level").
struct ConfigAssetFolder {
  std::string type;
  std::string folder;  // under the content folder
  std::string numberedBy;
  // The scene "Level N" is configured by the asset numbered N, so every
  // level scene needs one.
  bool perLevelScene = false;
};

// content/project.json: what the whole game shares.
struct ProjectConfig {
  std::vector<std::string> tags;
  std::vector<std::string> layers = std::vector<std::string>(32);  // by index; empty = unused
  std::vector<std::string> scenes;                                 // build list, in order
  PhysicsConfig physics;
  Vec2 referenceResolution{1080, 1920};  // UI layout pixels
  float pixelsPerUnit = 100;             // default for maps that do not say
  std::string scenesDir = "scenes";
  std::string templatesDir = "templates";
  std::string levelsDir = "levels";
  std::string artDir = "art";
  std::string audioDir = "audio";
  // What a map played on its own (bankshot --map) is put in, as a level scene's include.
  std::string levelBase = "scenes/fragments/LevelBase.fragment.json";
  std::vector<ConfigAssetFolder> configAssets;
};

// Reads the project file; every problem goes to `diagnostics`. Returns the
// settings even when some entries are wrong (those keep their defaults), and
// nothing when the file cannot be read at all.
std::optional<ProjectConfig> LoadProjectConfig(const std::filesystem::path& file, Diagnostics& diagnostics);

// Hands tags and layers to the engine's ProjectSettings.
void ApplyTagsAndLayers(const ProjectConfig& project);

}  // namespace bs::content
