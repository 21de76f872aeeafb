/*
 * Lowers an item's stored count by one per call and stops at zero: 2 becomes 1, while 0 is left
 * unwritten.
 */
#include "frontend/ItemManager.h"

#include "platform/prefs/PlainPrefs.h"

namespace KX {

void ItemManager::ItemButton(const std::string& itemId) {
  const std::string key = itemId + "_PurchaseCount";
  if (const int mark = bs::PlainPrefs::GetInt(key); mark > 0) bs::PlainPrefs::SetInt(key, mark - 1);
}

}  // namespace KX
