#pragma once

#include "platform/core/Component.h"

namespace bs::inject {
class Container;
}

namespace KX {

class ShopRow;
class ShopUIManager;
class MenuUIManager;

// Checks the coin balance against a row's price and carries out a purchase:
// the price off the balance and the item one rank up, saved together.
class ShopManager : public bs::Component {
 public:
  float _textAnimationDuration = 1;  // seconds the balance label takes to change

  void Constructor(ShopUIManager* uiManager);
  void Inject(bs::inject::Container& container) override;
  void Start() override;

  // Opens the confirmation for the row: "Are You Sure ?" when the balance
  // pays for it, "Not Enough Coin" otherwise.
  void CheckCoinBeforePurchase(ShopRow* currentRow);
  // The confirm control's action. Refuses, with "Not Enough Coin", when the
  // balance no longer pays for the row.
  void PurchaseItem();

 private:
  ShopUIManager* _shopUIManager = nullptr;
  bs::Ref<MenuUIManager> _menuUIManager;  // its balance shows the new sum at once
  bs::Ref<ShopRow> _currentShopRow;
};

}  // namespace KX
