#pragma once

#include <string_view>

#include "shared/SaveKeys.h"

namespace KX {

// How far the player has come, kept beside the saved level index: that index
// follows the level last opened, so replaying an early level lowers it, while
// the highest level reached and each level's best stars only ever go up.
class LevelProgress {
 public:
  static constexpr std::string_view kHighestKey = SaveKeys::HighestLevelReached;

  // At least 1. A store from before this key takes it from the saved level
  // index, so it must be asked before a level scene rewrites that index.
  static int HighestLevelReached();
  // Raises the highest level reached to `levelNumber`, saved at once; a lower
  // number changes nothing.
  static void RecordReached(int levelNumber);

  // The level list this build plays: 2 put six levels that each bring one
  // idea in among the first thirty.
  static constexpr int kLevelListVersion = 2;
  // A store whose level keys number an older list has them moved to this
  // one's numbers, once, before anything reads them: the level last opened,
  // the highest reached and each level's best stars follow their levels, and
  // a level put in before the one reached is open to play. A store with no
  // progress is only marked. Saved at once.
  static void FollowLevelList();

  // 0 for a level never won.
  static int BestStars(int levelNumber);
  // Keeps the better of the stored and the new rating, saved at once.
  static void RecordStars(int levelNumber, int stars);
};

}  // namespace KX
