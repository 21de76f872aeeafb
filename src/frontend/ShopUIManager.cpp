/*
 * Fills the shop from the saved values when it starts, with a redraw of the rows' ranks and the
 * coin balance, and opens the alert panel; references that are not set are skipped.
 */
#include "frontend/ShopUIManager.h"

#include "frontend/ShopRow.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Text.h"
#include "shared/SaveKeys.h"

namespace KX {

void ShopUIManager::Start() {
  if (bs::GameObject* rows = _shopRowsParent.get())
    for (bs::Transform* child : rows->transform().children())
      if (auto* row = child->gameObject().GetComponent<ShopRow>()) UpdateRankStatus(row);
  if (_shopCoinQtyTxt) _shopCoinQtyTxt->text = std::to_string(bs::SecurePrefs::GetInt(SaveKeys::Coin));
}

void ShopUIManager::UpdateRankStatus(ShopRow* row) {
  if (!row) return;
  // An item with no saved count is drawn as count 1.
  row->UpdateRowColor(bs::SecurePrefs::GetInt(row->PurchaseKey(), 1));
}

void ShopUIManager::ShowAlert(const std::string& message, bool confirmable) {
  if (_shopAlertPanel) _shopAlertPanel->SetActive(true);
  if (_alertText) _alertText->text = message;
  if (_confirmButton) _confirmButton->SetActive(confirmable);
}

}  // namespace KX
