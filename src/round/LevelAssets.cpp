#include "round/LevelAssets.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace KX {
namespace {

using nlohmann::json;

// Reads one optional field, complaining about a wrong type instead of throwing.
template <class T>
void Read(const json& record, const char* key, T& out, const std::string& where, std::vector<std::string>& errors) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if constexpr (std::is_same_v<T, int>) {
    if (it->is_number_integer() && it->template get<long long>() >= INT32_MIN && it->template get<long long>() <= INT32_MAX) {
      out = static_cast<int>(it->template get<long long>());
      return;
    }
    errors.push_back(where + ": " + key + ": expected a 32-bit integer");
  } else {
    if (it->is_number()) {
      out = it->template get<float>();
      return;
    }
    errors.push_back(where + ": " + key + ": expected a number");
  }
}

void ReadRecord(const json& root, const char* key, const std::string& where, std::vector<std::string>& errors,
                auto&& readFields) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (!it->is_object()) {
    errors.push_back(where + ": " + key + ": expected an object");
    return;
  }
  readFields(*it, where + ": " + key);
}

}  // namespace

std::optional<int> LevelNumberOf(std::string_view name) {
  std::string rest;
  for (std::size_t i = 0; i < name.size();) {
    if (name.substr(i, 5) == "Level") {
      i += 5;
    } else {
      rest += name[i++];
    }
  }
  auto begin = rest.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  auto end = rest.find_last_not_of(" \t");
  std::string_view digits(rest.data() + begin, end - begin + 1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

std::filesystem::path LevelAssetFolder() { return bs::Paths::ContentDir() / "resources" / "Configs" / "LevelConfigs"; }

std::vector<Level> LoadLevelAssets(const std::filesystem::path& folder, std::vector<std::string>* problems) {
  std::vector<std::string> errors;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) errors.push_back(folder.string() + ": cannot read the folder: " + ec.message());
  // Directory order differs between machines; loading order is by file name.
  std::sort(files.begin(), files.end());

  std::vector<std::pair<int, Level>> numbered;
  for (const auto& file : files) {
    const std::string where = file.string();
    Level level;
    level.name = file.stem().string();
    auto number = LevelNumberOf(level.name);
    if (!number) {
      errors.push_back(where + ": the asset name '" + level.name + "' does not reduce to a level number");
      continue;
    }
    std::ifstream in(file);
    json root = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
      errors.push_back(where + ": not a JSON object");
      continue;
    }
    std::size_t before = errors.size();
    ReadRecord(root, "playerSettings", where, errors, [&](const json& r, const std::string& at) {
      Read(r, "bulletQuantity", level.playerSettings.bulletQuantity, at, errors);
      Read(r, "ricochetQuantity", level.playerSettings.ricochetQuantity, at, errors);
      Read(r, "bulletSpeed", level.playerSettings.bulletSpeed, at, errors);
      Read(r, "firstHoldThresholdTime", level.playerSettings.firstHoldThresholdTime, at, errors);
    });
    ReadRecord(root, "enemySettings", where, errors, [&](const json& r, const std::string& at) {
      Read(r, "shooterBulletSpeed", level.enemySettings.shooterBulletSpeed, at, errors);
      Read(r, "shooterShootingInterval", level.enemySettings.shooterShootingInterval, at, errors);
      Read(r, "reactionCounter", level.enemySettings.reactionCounter, at, errors);
    });
    ReadRecord(root, "miscSettings", where, errors, [](const json&, const std::string&) {});
    if (errors.size() != before) continue;
    numbered.emplace_back(*number, std::move(level));
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  for (const auto& e : errors) bs::Log::Error(e);
  if (problems) problems->insert(problems->end(), errors.begin(), errors.end());
  std::vector<Level> levels;
  for (auto& [n, level] : numbered) levels.push_back(std::move(level));
  return levels;
}

}  // namespace KX
