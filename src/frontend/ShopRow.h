#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "shared/SaveKeys.h"

namespace bs {
class Button;
class Image;
class Text;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class ShopManager;
class ShopUIManager;

// One item of the shop: its price, its rank display and its buy button, and a
// lock panel over rows that are not unlocked. Item 1, the stone, is always open.
class ShopRow : public bs::Component {
 public:
  std::string _itemID = "0";                    // a decimal integer; 0 means no item
  std::vector<bs::Ref<bs::Image>> _rankImages;  // the rank display, in order
  bs::Ref<bs::Button> _unlockButton;            // the buy button
  int _itemPrice = 0;                           // coins
  bs::Ref<bs::Text> _itemPriceTxt;
  bs::Ref<bs::GameObject> _lockPanel;

  void Construct(ShopUIManager* uiManager, ShopManager* shopManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Start() override;

  void OnClickUnlock();
  void UpdateRowColor(int purchaseCount);

  // The key of the item's purchase count in both stores.
  std::string PurchaseKey() const { return SaveKeys::PurchaseCount(_itemID); }
  // The saved rank is the full one, or past it (reported as damage).
  bool RankIsFull() const;
  // The id as a number, or nothing (with an error line) when it is not one.
  bool ReadItemId(int& id) const;

 private:
  ShopManager* _shopManager = nullptr;
  ShopUIManager* _shopUIManager = nullptr;
};

}  // namespace KX
