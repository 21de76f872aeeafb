#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// An action for item buttons: takes one off an item's unlock mark. No button
// of the content is wired to it yet; it is registered for the screens' makers.
class ItemManager : public bs::Component {
 public:
  void ItemButton(const std::string& itemId);
};

}  // namespace KX
