/*
 * Keeps the player's progress in PlainPrefs and renumbers it when the level list changes. Reads
 * clamp what the store holds, and the Record methods write only when the new value beats the
 * clamped one. FollowLevelList has to run before the other methods read, since it moves the keys
 * they use.
 */
#include "round/LevelProgress.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/prefs/PlainPrefs.h"
#include "shared/SaveKeys.h"

namespace KX {
namespace {

constexpr int kHighestLevelNumber = 1000;  // as far as a saved level index may go
// What list 2 put in: a level before each of these numbers of list 1.
constexpr std::array kPutInBefore{5, 5, 8, 9, 10, 10};
constexpr int kListOneLevels = 30;

// Adds one for each entry at or below the number: 4 stays 4, 5 becomes 7, 9 becomes 13 and 10
// becomes 16.
int InListTwo(int levelOfListOne) {
  return levelOfListOne +
         static_cast<int>(std::count_if(kPutInBefore.begin(), kPutInBefore.end(),
                                        [levelOfListOne](int before) { return before <= levelOfListOne; }));
}

}  // namespace

int LevelProgress::HighestLevelReached() {
  // Only a store without the key is seeded from the index; an index of 0 gives 1.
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

void LevelProgress::FollowLevelList() {
  using bs::PlainPrefs;
  const int version =
      PlainPrefs::HasKey(SaveKeys::LevelListVersion) ? PlainPrefs::GetInt(SaveKeys::LevelListVersion) : 1;
  if (version >= kLevelListVersion) return;
  if (version == 1) {
    for (std::string_view key : {SaveKeys::CurrentLevelIndex, kHighestKey})
      if (PlainPrefs::HasKey(key) && PlainPrefs::GetInt(key) >= 1)
        PlainPrefs::SetInt(key, InListTwo(std::min(PlainPrefs::GetInt(key), kHighestLevelNumber)));
    // From the last down, so that no rating is written over before it moves;
    // the levels put in start unrated.
    for (int n = kListOneLevels; n >= kPutInBefore.front(); --n)
      if (PlainPrefs::HasKey(SaveKeys::BestStars(n))) {
        PlainPrefs::SetInt(SaveKeys::BestStars(InListTwo(n)), PlainPrefs::GetInt(SaveKeys::BestStars(n)));
        // Clears the old slot, so the level put in at 5 has no rating while the old level 5 keeps
        // its own at 7.
        PlainPrefs::SetInt(SaveKeys::BestStars(n), 0);
      }
  }
  // Without this mark a second call would shift the numbers again, 5 to 7 and then to 9.
  PlainPrefs::SetInt(SaveKeys::LevelListVersion, kLevelListVersion);
  PlainPrefs::Save();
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
