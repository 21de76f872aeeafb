#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace KX {

// Lays out the level roadmap from the build list when first opened: a button
// per level, named by its number, nine a page in rows of three, each page
// ("Page 1" on, this object's children) labelled "n / m" and turned by its
// arrows. Opened, the roadmap shows the page of the level being played;
// outside a level the pages stay as they are.
class RoadmapPages : public bs::Component {
 public:
  static constexpr int kPerPage = 9;
  static constexpr int kPerRow = 3;
  // A page's first button, from the top middle, and the steps to the next in
  // its row and to the next row.
  static constexpr bs::Vec2 kFirst{-300, -560};
  static constexpr bs::Vec2 kStep{300, -360};

  const bs::ObjectTemplate* _button = nullptr;  // one level's button
  const bs::ObjectTemplate* _page = nullptr;    // a page with its "Page Number", "Next Page" and "Previous Page"

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowPageOfLevelPlayed();
};

}  // namespace KX
