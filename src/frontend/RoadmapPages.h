#pragma once

#include "platform/core/Component.h"

namespace KX {

// The roadmap's pages are its children named "Page N", each holding level
// buttons named by their numbers. Opened, the roadmap shows the page of the
// level being played; outside a level the pages stay as they are.
class RoadmapPages : public bs::Component {
 public:
  void OnEnable() override;
};

}  // namespace KX
