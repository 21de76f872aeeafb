/*
 * Takes one off an item's stored count in the plain preferences, stopping at zero.
 */
#include "frontend/ItemManager.h"

#include "platform/prefs/PlainPrefs.h"
#include "shared/SaveKeys.h"

namespace KX {

void ItemManager::ItemButton(const std::string& itemId) {
  const std::string key = SaveKeys::PurchaseCount(itemId);
  if (const int mark = bs::PlainPrefs::GetInt(key); mark > 0) bs::PlainPrefs::SetInt(key, mark - 1);
}

}  // namespace KX
