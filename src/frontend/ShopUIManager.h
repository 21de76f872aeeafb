#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bs {
class Text;
}

namespace KX {

class ShopRow;

// The shop's labels and its one alert panel; redraws the rows' rank displays.
class ShopUIManager : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _shopAlertPanel;
  bs::Ref<bs::Text> _alertText;
  bs::Ref<bs::Text> _shopCoinQtyTxt;        // the balance inside the shop
  bs::Ref<bs::GameObject> _shopRowsParent;  // its direct children are the rows
  bs::Ref<bs::GameObject> _confirmButton;   // on the alert panel; offered only for a purchase that can be paid

  void Start() override;
  void UpdateRankStatus(ShopRow* row);
  // Opens the alert panel with a message, with the confirm control only when
  // `confirmable`.
  void ShowAlert(const std::string& message, bool confirmable);
};

}  // namespace KX
