/*
 * Runs one item's row in the shop: its lock panel, its price label and its unlock button. Awake
 * sets the lock from a mark in the plain preferences, while the rank bought is kept under the same
 * key in the secure preferences. A click has to pass the id and rank checks before the row hands
 * itself to the shop manager, which does the buying.
 */
#include "frontend/ShopRow.h"

#include <charconv>

#include "frontend/ShopManager.h"
#include "frontend/ShopUIManager.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace KX {
namespace {
// Ranks 0 to 3 can still be raised; at 4 the row refuses.
constexpr int kFullRank = 4;
constexpr bs::Color kEarned{1, 0, 0, 1};
constexpr bs::Color kNotEarned{1, 1, 1, 1};
}  // namespace

void ShopRow::Construct(ShopUIManager* uiManager, ShopManager* shopManager) {
  _shopUIManager = uiManager;
  _shopManager = shopManager;
}

void ShopRow::Inject(bs::inject::Container& container) { container.Call(this, &ShopRow::Construct); }

// The result has to be checked before the id is used: "3x" leaves 3 in it and still returns false.
// An empty id fails as well.
bool ShopRow::ReadItemId(int& id) const {
  const char* end = _itemID.data() + _itemID.size();
  auto [ptr, ec] = std::from_chars(_itemID.data(), end, id);
  if (ec == std::errc() && ptr == end) return true;
  bs::Log::Error("shop row '" + gameObject().name() + "': item id '" + _itemID + "' is not a number");
  return false;
}

void ShopRow::Awake() {
  int id = 0;
  if (!ReadItemId(id)) return;
  // Item 1 is marked as unlocked every time its row wakes, so it starts without a lock.
  if (id == 1) bs::PlainPrefs::SetInt(PurchaseKey(), 1);
  const int mark = bs::PlainPrefs::GetInt(PurchaseKey());
  if (mark != 1) {
    if (_lockPanel) _lockPanel->SetActive(true);
  } else {
    bs::Log::Info(std::to_string(mark));
    if (_lockPanel) _lockPanel->SetActive(false);
  }
}

void ShopRow::Start() {
  if (_unlockButton) _unlockButton->onClick.AddListener([this] { OnClickUnlock(); });
  if (_itemPriceTxt) _itemPriceTxt->text = std::to_string(_itemPrice);
}

void ShopRow::OnClickUnlock() {
  int id = 0;
  if (!ReadItemId(id)) return;
  // "0" parses as a number but stands for no item, so it is refused separately.
  if (id == 0) {
    bs::Log::Error("The Item Id is null");
    return;
  }
  // Asked before the coins, so a full row shows its own message whatever the balance is.
  if (RankIsFull()) {
    if (_shopUIManager) _shopUIManager->ShowAlert("The Rank Is Full", false);
    return;
  }
  if (_shopManager) _shopManager->CheckCoinBeforePurchase(this);
}

bool ShopRow::RankIsFull() const {
  const int rank = bs::SecurePrefs::GetInt(PurchaseKey());
  // A rank past the full one was never bought: a damaged or forged store.
  if (rank > kFullRank)
    bs::Log::Error("item " + _itemID + ": the saved rank " + std::to_string(rank) + " is past the full rank " +
                   std::to_string(kFullRank) + "; the store is damaged, and nothing more is sold");
  return rank >= kFullRank;
}

// Pip i - 1 is coloured when i is below the count: a count of 3 colours the first two, and a count
// of 1 colours none. The rest are set back to white, so the call also works for a lower count.
void ShopRow::UpdateRowColor(int purchaseCount) {
  // The last image never takes a tint: with four images, three pips show ranks 2 to 4.
  for (std::size_t i = 1; i < _rankImages.size(); ++i)
    if (bs::Image* image = _rankImages[i - 1].get())
      image->color = static_cast<int>(i) < purchaseCount ? kEarned : kNotEarned;
}

}  // namespace KX
