#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Diagnostics.h"
#include "platform/content/FieldType.h"
#include "platform/content/TypeBuilder.h"

namespace bs::content {

class ContentLibrary;

// The number an asset name stands for: every occurrence of `word` removed,
// blanks trimmed, the rest read as a 32-bit integer ("Level 12" -> 12,
// "Level3" -> 3, "Level x" -> none).
std::optional<int> ReduceAssetName(std::string_view name, std::string_view word);

// Configuration asset types by name ("Level"): plain records that describe
// themselves (see TypeBuilder.h). The project file says which folder holds
// assets of which type, so that `bankshot validate` checks them.
struct ConfigAssetType {
  std::string name;
  const FieldType* record = nullptr;
  std::function<std::shared_ptr<void>()> make;  // a record with its defaults
};

class ConfigAssetTypes {
 public:
  static void Add(ConfigAssetType type);
  static const ConfigAssetType* Find(std::string_view name);
};

template <class T>
void RegisterConfigAsset(std::string name) {
  ConfigAssetTypes::Add(
      {std::move(name), &FieldTraits<T>::Type(), [] { return std::shared_ptr<void>(std::make_shared<T>()); }});
}

// Settings files of the content (config/ads.json, ...), each with the reader
// the game uses: `bankshot validate` reads every one with it, and what the
// reader says is wrong (an error line) is a problem of the content.
struct SettingsFile {
  std::string path;  // relative to the content folder
  std::function<void(const std::filesystem::path& file)> read;
};

class SettingsFiles {
 public:
  static void Add(SettingsFile file);
  static const std::vector<SettingsFile>& All();
};

// One asset file of a folder: its name (the file name without ".json") and
// the number the name reduces to.
struct ConfigAssetFile {
  std::string name;
  int number = 0;
  std::filesystem::path file;
};

// The *.json files of a folder ordered by the number of their names; files
// with equal numbers keep the order of their file names. A name that does not
// reduce to a number is reported and left out.
std::vector<ConfigAssetFile> ListConfigAssets(const std::filesystem::path& folder, std::string_view word,
                                              const std::string& shownFolder, Diagnostics& diagnostics);

// Fills `record` (which holds its defaults) from an asset file; fields the
// file leaves out keep their defaults. False when there was a problem.
bool ReadConfigAsset(const ContentLibrary& library, const std::filesystem::path& file, const FieldType& type,
                     void* record, Diagnostics& diagnostics);

template <class T>
struct NamedAsset {
  std::string name;
  int number = 0;
  T data;
};

// Every asset of a folder under the content folder, in number order.
template <class T>
std::vector<NamedAsset<T>> LoadConfigAssets(const ContentLibrary& library, const std::string& folder,
                                            std::string_view word, Diagnostics& diagnostics);

std::filesystem::path ContentPath(const ContentLibrary& library, const std::string& relative);

template <class T>
std::vector<NamedAsset<T>> LoadConfigAssets(const ContentLibrary& library, const std::string& folder,
                                            std::string_view word, Diagnostics& diagnostics) {
  std::vector<NamedAsset<T>> assets;
  for (const ConfigAssetFile& f : ListConfigAssets(ContentPath(library, folder), word, folder, diagnostics)) {
    NamedAsset<T> asset{f.name, f.number, T{}};
    ReadConfigAsset(library, f.file, FieldTraits<T>::Type(), &asset.data, diagnostics);
    assets.push_back(std::move(asset));
  }
  return assets;
}

}  // namespace bs::content
