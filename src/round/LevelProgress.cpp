#include "round/LevelProgress.h"

#include <algorithm>
#include <string>

#include "platform/prefs/PlainPrefs.h"
#include "shared/SaveKeys.h"

namespace KX {
namespace {

constexpr int kHighestLevelNumber = 1000;  // as far as a saved level index may go

}  // namespace

int LevelProgress::HighestLevelReached() {
  if (!bs::PlainPrefs::HasKey(kHighestKey)) {
    const int index = bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex);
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
  return std::clamp(bs::PlainPrefs::GetInt(SaveKeys::BestStars(levelNumber)), 0, 3);
}

void LevelProgress::RecordStars(int levelNumber, int stars) {
  if (stars <= BestStars(levelNumber)) return;
  bs::PlainPrefs::SetInt(SaveKeys::BestStars(levelNumber), std::min(stars, 3));
  bs::PlainPrefs::Save();
}

}  // namespace KX
