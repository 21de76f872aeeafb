#include "round/LevelProgress.h"

#include <algorithm>
#include <string>

#include "platform/prefs/PlainPrefs.h"

namespace KX {
namespace {

constexpr const char* kIndexKey = "CurrentLevelIndex";
constexpr int kHighestLevelNumber = 1000;  // as far as a saved level index may go

std::string StarsKey(int levelNumber) { return "BestStars_" + std::to_string(levelNumber); }

}  // namespace

int LevelProgress::HighestLevelReached() {
  if (!bs::PlainPrefs::HasKey(kHighestKey)) {
    const int index = bs::PlainPrefs::GetInt(kIndexKey);
    bs::PlainPrefs::SetInt(kHighestKey, std::clamp(index, 1, kHighestLevelNumber));
    bs::PlainPrefs::Save();
  }
  return std::clamp(bs::PlainPrefs::GetInt(kHighestKey), 1, kHighestLevelNumber);
}

void LevelProgress::RecordReached(int levelNumber) {
  if (levelNumber <= HighestLevelReached()) return;
  bs::PlainPrefs::SetInt(kHighestKey, std::min(levelNumber, kHighestLevelNumber));
  bs::PlainPrefs::Save();
}

int LevelProgress::BestStars(int levelNumber) {
  return std::clamp(bs::PlainPrefs::GetInt(StarsKey(levelNumber)), 0, 3);
}

void LevelProgress::RecordStars(int levelNumber, int stars) {
  if (stars <= BestStars(levelNumber)) return;
  bs::PlainPrefs::SetInt(StarsKey(levelNumber), std::min(stars, 3));
  bs::PlainPrefs::Save();
}

}  // namespace KX
