#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// An action for item buttons: takes one off an item's unlock mark.
class ItemManager : public bs::Component {
 public:
  void ItemButton(const std::string& itemId);
};

}  // namespace KX
