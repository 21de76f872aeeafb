/*
 * Carries out a purchase in two steps. A row first hands itself to CheckCoinBeforePurchase, which
 * remembers it and opens the alert; PurchaseItem then buys for the remembered row. Balance and
 * rank are read from the secure preferences at each step, so the saved values decide and the
 * labels merely follow them.
 */
#include "frontend/ShopManager.h"

#include "frontend/MenuUIManager.h"
#include "frontend/ShopRow.h"
#include "frontend/ShopUIManager.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "shared/SaveKeys.h"

namespace KX {
namespace {
constexpr const char* kNotEnough = "Not Enough Coin";
}  // namespace

void ShopManager::Constructor(ShopUIManager* uiManager) { _shopUIManager = uiManager; }

void ShopManager::Inject(bs::inject::Container& container) {
  container.Call(this, &ShopManager::Constructor);
  _menuUIManager = container.Resolve<MenuUIManager>();
}

void ShopManager::Start() {
  if (_shopUIManager && _shopUIManager->_shopCoinQtyTxt)
    _shopUIManager->_shopCoinQtyTxt->text = std::to_string(bs::SecurePrefs::GetInt(SaveKeys::Coin));
}

void ShopManager::CheckCoinBeforePurchase(ShopRow* currentRow) {
  // Remembered ahead of the checks, so a null row also clears the earlier choice and a later
  // confirm buys nothing.
  _currentShopRow = currentRow;
  if (!_currentShopRow || !_shopUIManager) return;
  const int balance = bs::SecurePrefs::GetInt(SaveKeys::Coin);
  const bool pays = balance >= currentRow->_itemPrice;
  _shopUIManager->ShowAlert(pays ? "Are You Sure ?" : kNotEnough, pays);
}

void ShopManager::PurchaseItem() {
  ShopRow* row = _currentShopRow.get();
  if (!row) return;
  // The row stays remembered after a purchase, so a second confirm tries to buy the next rank.
  // This check stops that at the full rank.
  if (row->RankIsFull()) {
    if (_shopUIManager) _shopUIManager->ShowAlert("The Rank Is Full", false);
    return;
  }
  const int balance = bs::SecurePrefs::GetInt(SaveKeys::Coin);
  // Checked again because the balance may have changed since the alert opened; it also keeps the
  // new balance from going below zero.
  if (balance < row->_itemPrice) {
    if (_shopUIManager) _shopUIManager->ShowAlert(kNotEnough, false);
    return;
  }
  // With a balance of 100, a price of 30 and rank 1, the store ends up with 70 coins and rank 2.
  const int newBalance = balance - row->_itemPrice;
  const int newRank = bs::SecurePrefs::GetInt(row->PurchaseKey()) + 1;
  bs::SecurePrefs::SetInt(SaveKeys::Coin, newBalance);
  bs::SecurePrefs::SetInt(row->PurchaseKey(), newRank);
  // Both values or neither: one save after the balance and the rank.
  bs::SecurePrefs::Save();
  bs::Log::Info("item " + row->_itemID + " bought: rank " + std::to_string(newRank) + ", " +
                std::to_string(newBalance) + " coins left");

  if (_shopUIManager) {
    if (bs::Text* label = _shopUIManager->_shopCoinQtyTxt.get()) {
      // Owned by the label's object, which the tween system takes an owner to be.
      bs::Ref<bs::Text> target = label;
      // The callback runs over the length of the animation, so it holds a reference that it checks
      // at each step in case the label has gone by then.
      bs::Tween::Text(&label->gameObject(), label->text, std::to_string(newBalance), _textAnimationDuration,
                      [target](std::string_view shown) {
                        if (bs::Text* t = target.get()) t->text = shown;
                      });
    }
    _shopUIManager->UpdateRankStatus(row);
  }
  // The menu's own balance would otherwise show the old sum until the next scene.
  if (MenuUIManager* menu = _menuUIManager.get())
    if (bs::Text* label = menu->_coinMenuQty.get()) label->text = std::to_string(newBalance);
}

}  // namespace KX
