/*
 * Turns numbered JSON files into typed records. ListConfigAssets finds a folder's files and orders
 * them by the number ReduceAssetName takes from each name; ReadConfigAsset then fills one record
 * through the same loader that scenes use. Two process-wide tables, one of asset types and one of
 * settings files, are filled by Add, where a later entry replaces the one of the same name or
 * path.
 */
#include "platform/content/ConfigAssets.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <system_error>

#include "platform/content/ContentLibrary.h"
#include "platform/content/detail/Loader.h"
#include "platform/core/AssetReader.h"

namespace bs::content {
namespace {

// A deque, because Find hands out pointers to its elements: push_back leaves them where they are,
// while a growing vector would move them.
std::deque<ConfigAssetType>& Types() {
  static std::deque<ConfigAssetType> types;
  return types;
}

}  // namespace

std::optional<int> ReduceAssetName(std::string_view name, std::string_view word) {
  std::string rest(name);
  // An empty word would be found at the same place forever, hence the test.
  if (!word.empty())
    for (auto pos = rest.find(word); pos != std::string::npos; pos = rest.find(word, pos)) rest.erase(pos, word.size());
  auto first = rest.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  auto last = rest.find_last_not_of(" \t");
  std::string_view digits(rest.data() + first, last - first + 1);
  // from_chars takes a minus sign but no plus, so "Level +3" needs its sign removed to give 3.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be used up: "3b" stops at the b, and a number too large for an int sets
  // ec; both give none.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

namespace {
std::vector<SettingsFile>& Settings() {
  static std::vector<SettingsFile> files;
  return files;
}
}  // namespace

void SettingsFiles::Add(SettingsFile file) {
  for (SettingsFile& f : Settings())
    if (f.path == file.path) {
      f = std::move(file);
      return;
    }
  Settings().push_back(std::move(file));
}

const std::vector<SettingsFile>& SettingsFiles::All() { return Settings(); }

void ConfigAssetTypes::Add(ConfigAssetType type) {
  for (ConfigAssetType& t : Types())
    if (t.name == type.name) {
      t = std::move(type);
      return;
    }
  Types().push_back(std::move(type));
}

const ConfigAssetType* ConfigAssetTypes::Find(std::string_view name) {
  for (const ConfigAssetType& t : Types())
    if (t.name == name) return &t;
  return nullptr;
}

std::vector<ConfigAssetFile> ListConfigAssets(const std::filesystem::path& folder, std::string_view word,
                                              const std::string& shownFolder, Diagnostics& diagnostics) {
  std::string error;
  const auto listed = AssetReader::List(folder, false, error);
  if (!listed) {
    diagnostics.Error(shownFolder, "", "cannot read the folder: " + error);
    return {};
  }
  std::vector<std::filesystem::path> files;
  for (const auto& f : *listed)
    if (f.extension() == ".json") files.push_back(f);
  std::vector<ConfigAssetFile> assets;
  for (auto& f : files) {
    std::string name = f.stem().string();
    auto number = ReduceAssetName(name, word);
    if (!number) {
      diagnostics.Error(shownFolder + "/" + f.filename().string(), "",
                        "the asset name '" + name + "' does not reduce to a number (\"" + std::string(word) + " 3\")");
      continue;
    }
    assets.push_back({name, *number, f});
  }
  std::stable_sort(assets.begin(), assets.end(), [](auto& a, auto& b) { return a.number < b.number; });
  return assets;
}

bool ReadConfigAsset(const ContentLibrary& library, const std::filesystem::path& file, const FieldType& type,
                     void* record, Diagnostics& diagnostics) {
  // The caller's diagnostics may already hold problems of other files, so success means that the
  // count did not rise, not that it is zero.
  std::size_t before = diagnostics.count();
  std::string shown = library.DisplayName(file);
  auto json = detail::ReadJsonFile(file, shown, diagnostics);
  if (!json) return false;
  // The loader works on a scene; this one exists only for the call, and is declared first so that
  // it outlives the loader.
  Scene scratch("config asset", -1);
  detail::Loader loader(library, scratch, diagnostics);
  loader.ApplyRecordTo(record, type, *json, shown);
  loader.ResolveFrom(0);
  return diagnostics.count() == before;
}

std::filesystem::path ContentPath(const ContentLibrary& library, const std::string& relative) {
  return library.contentDir() / relative;
}

}  // namespace bs::content
