#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bs::content {

// A level of the build list: the scene "Level N", at its place in the list.
struct ListedLevel {
  int number = 0;
  std::size_t index = 0;
};

// The levels of a build list in its order: every scene whose name reduces to
// a number by the word "Level" ("Level 3"). The one reading of the list that
// the roadmap and `validate` share, so a new way of naming levels changes here.
std::vector<ListedLevel> LevelsOfBuildList(const std::vector<std::string>& scenes);

}  // namespace bs::content
