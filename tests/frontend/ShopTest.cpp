// The shop on the small level scene of the round tests: rows injected with
// the shop's managers by the scene's composition.
#include <gmock/gmock.h>

#include "frontend/ItemManager.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopRow.h"
#include "frontend/ShopUIManager.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "round/RoundFixture.h"
#include "support/SavesFolder.h"

namespace {

using test::RoundFixture;

// What decorate needs to build one shop row; images is the number of rank pips the row gets.
struct Row {
  std::string id;
  int price = 100;
  int images = 4;
};

struct ShopTest : RoundFixture {
  bs::TweenSystem tweens;
  // Row 2 has five pips where the others have four, and row 0 carries the id that the shop
  // refuses. A test that wants other rows must replace them before Open, since decorate reads them
  // while the scene is built.
  std::vector<Row> rows{{"1", 100, 4}, {"2", 50, 5}, {"0", 10, 4}};

  void SetUp() override {
    RoundFixture::SetUp();
    engine.AddSystem(tweens);
    decorate = [this](bs::Scene& s, KX::UIManager&) {
      auto& shop = s.CreateObject("Shop");
      auto& ui = shop.AddComponent<KX::ShopUIManager>();
      shop.AddComponent<KX::ShopManager>();
      ui._shopAlertPanel = &s.CreateObject("Alert", &shop.transform());
      // The panel starts closed, so Alert() gives "(closed)" until the shop itself opens it.
      ui._shopAlertPanel->SetActive(false);
      ui._alertText = Label(s, "Alert Text", &ui._shopAlertPanel->transform());
      ui._confirmButton = &s.CreateObject("Confirm", &ui._shopAlertPanel->transform());
      ui._shopCoinQtyTxt = Label(s, "Shop Coins", &shop.transform());
      ui._shopRowsParent = &s.CreateObject("Rows", &shop.transform());
      // A child without a ShopRow component, so the shop has to cope with children of the parent
      // that are not rows.
      s.CreateObject("Not A Row", &ui._shopRowsParent->transform());
      for (const Row& r : rows) {
        auto& o = s.CreateObject("Row " + r.id, &ui._shopRowsParent->transform());
        auto& row = o.AddComponent<KX::ShopRow>();
        row._itemID = r.id;
        row._itemPrice = r.price;
        row._unlockButton = &s.CreateObject("Buy", &o.transform()).AddComponent<bs::Button>();
        row._itemPriceTxt = Label(s, "Price", &o.transform());
        row._lockPanel = &s.CreateObject("Lock", &o.transform());
        row._lockPanel->SetActive(false);
        for (int i = 0; i < r.images; ++i) {
          auto& pip = s.CreateObject("Pip", &o.transform()).AddComponent<bs::Image>();
          pip.color = {0, 0, 1, 1};  // neither colour of the display
          row._rankImages.emplace_back(&pip);
        }
      }
    };
  }

  KX::ShopUIManager& Ui() { return Find<KX::ShopUIManager>(); }
  // Rows are found by the object name that decorate gives them, "Row " and the id.
  KX::ShopRow& RowOf(const std::string& id) {
    return *Ui()._shopRowsParent->transform().Find("Row " + id)->gameObject().GetComponent<KX::ShopRow>();
  }
  // This is only the first half of a sale: it clicks the row's button, which can open the alert.
  // PurchaseItem is the second half, and the tests call it directly in place of the confirm click.
  void Buy(const std::string& id) { RowOf(id)._unlockButton->Click(); }
  std::string Alert() { return Ui()._shopAlertPanel->activeSelf() ? Ui()._alertText->text : "(closed)"; }
  // The rank is kept in the secure store; with nothing stored this gives 0.
  int Rank(const std::string& id) { return bs::SecurePrefs::GetInt(id + "_PurchaseCount"); }
  // Gives one number for each pip: 1 for red, 0 for white and -1 for any other colour, such as the
  // blue that decorate paints and the shop has not touched.
  std::vector<int> RedPips(const std::string& id) {
    std::vector<int> red;
    for (auto& pip : RowOf(id)._rankImages)
      red.push_back(pip->color == bs::Color{1, 0, 0, 1} ? 1 : pip->color == bs::Color::White() ? 0 : -1);
    return red;
  }
};

TEST_F(ShopTest, ABalanceEqualToThePriceBuysDownToNothingAndIsSavedWithTheRank) {
  bs::SecurePrefs::SetInt("Coin", 100);
  Open("Level 1");
  EXPECT_EQ(Ui()._shopCoinQtyTxt->text, "100");
  EXPECT_EQ(RowOf("1")._itemPriceTxt->text, "100");
  Buy("1");
  EXPECT_EQ(Alert(), "Are You Sure ?");
  EXPECT_TRUE(Ui()._confirmButton->activeSelf());
  // PurchaseItem takes no id, so it buys the item whose row was clicked last; a Buy has to come
  // first.
  Find<KX::ShopManager>().PurchaseItem();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 0);
  EXPECT_EQ(Rank("1"), 1);
  EXPECT_EQ(Find<KX::MenuUIManager>()._coinMenuQty->text, "0");
  Seconds(1.1);  // the shop's balance label types its way to the new sum
  EXPECT_EQ(Ui()._shopCoinQtyTxt->text, "0");

  test::SavesFolder::Restart();  // a new run reads both from the disk
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 0);
  EXPECT_EQ(Rank("1"), 1);
}

// The price is checked twice, at the row's click and again at the confirm. The second part gets
// past the first check with 100 coins and must still be stopped by the second one with 99.
TEST_F(ShopTest, TooFewCoinsBuyNothingEvenThroughPurchaseItem) {
  bs::SecurePrefs::SetInt("Coin", 99);
  Open("Level 1");
  Buy("1");
  EXPECT_EQ(Alert(), "Not Enough Coin");
  EXPECT_FALSE(Ui()._confirmButton->activeSelf());

  bs::SecurePrefs::SetInt("Coin", 100);
  Buy("1");  // confirmable now; the balance drops before the confirm
  bs::SecurePrefs::SetInt("Coin", 99);
  Find<KX::ShopManager>().PurchaseItem();
  EXPECT_EQ(Alert(), "Not Enough Coin");
  EXPECT_FALSE(Ui()._confirmButton->activeSelf());
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 99);
  EXPECT_EQ(Rank("1"), 0);
}

// A count of n paints n - 1 pips red: the first purchase changes nothing to see, the second gives
// (1, 0, 0) and the fourth gives (1, 1, 1).
TEST_F(ShopTest, FourPurchasesFillTheRankAndThePipsFollowTheCount) {
  bs::SecurePrefs::SetInt("Coin", 1000);
  Open("Level 1");
  std::vector<std::vector<int>> pips{RedPips("1")};  // no count stored: read as 1
  for (int i = 0; i < 4; ++i) {
    Buy("1");
    Find<KX::ShopManager>().PurchaseItem();
    pips.push_back(RedPips("1"));
  }
  using ::testing::ElementsAre;
  // The last image never takes a colour.
  EXPECT_THAT(pips, ElementsAre(ElementsAre(0, 0, 0, -1), ElementsAre(0, 0, 0, -1), ElementsAre(1, 0, 0, -1),
                                ElementsAre(1, 1, 0, -1), ElementsAre(1, 1, 1, -1)));
  // Four ranks at 100 each take 1000 down to 600.
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 600);
  // The panel is closed by hand, so the alert read next must come from the fifth click.
  Ui()._shopAlertPanel->SetActive(false);
  Buy("1");
  EXPECT_EQ(Alert(), "The Rank Is Full");
  EXPECT_FALSE(Ui()._confirmButton->activeSelf());
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 600);
}

// The full rank is 4, so 5 is the nearest bad value, and at the largest 32-bit int adding one more
// rank would overflow. The stored rank has to stay as it was found, not be brought down to 4.
TEST_F(ShopTest, ARankPastTheFullOneIsDamageAndSellsNothing) {
  for (int rank : {5, 1000, 2147483647}) {
    SCOPED_TRACE(rank);
    bs::SecurePrefs::SetInt("Coin", 1000);
    bs::SecurePrefs::SetInt("1_PurchaseCount", rank);
    // Loading the scene again for each rank brings back a closed alert panel, so the text read
    // below belongs to this rank. The rank and coins are stored first, for the new scene to find.
    Open("Level 1");
    bs::LogCapture log;
    Buy("1");
    EXPECT_EQ(Alert(), "The Rank Is Full");
    Find<KX::ShopManager>().PurchaseItem();  // nor through the confirm
    EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 1000);
    EXPECT_EQ(Rank("1"), rank);
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "is past the full rank 4"));
  }
}

// UpdateRowColor is called directly, without a sale. Counts 0 and 1 look the same, and the last
// image stays untouched however many there are: at count 4 a row of five shows three red, one
// white and one blue.
TEST_F(ShopTest, PipsForEachCountWithFourAndFiveImages) {
  Open("Level 1");
  auto& four = RowOf("1");
  auto& five = RowOf("2");
  using ::testing::ElementsAre;
  std::vector<std::vector<int>> got4, got5;
  for (int count = 0; count <= 4; ++count) {
    four.UpdateRowColor(count);
    five.UpdateRowColor(count);
    got4.push_back(RedPips("1"));
    got5.push_back(RedPips("2"));
  }
  EXPECT_THAT(got4, ElementsAre(ElementsAre(0, 0, 0, -1), ElementsAre(0, 0, 0, -1), ElementsAre(1, 0, 0, -1),
                                ElementsAre(1, 1, 0, -1), ElementsAre(1, 1, 1, -1)));
  EXPECT_THAT(got5.back(), ElementsAre(1, 1, 1, 0, -1));
  EXPECT_THAT(got5.front(), ElementsAre(0, 0, 0, 0, -1));
}

TEST_F(ShopTest, OnlyItemOneIsUnlockedAndItemZeroBuysNothing) {
  bs::SecurePrefs::SetInt("Coin", 1000);
  Open("Level 1");
  EXPECT_FALSE(RowOf("1")._lockPanel->activeSelf());
  EXPECT_TRUE(RowOf("2")._lockPanel->activeSelf());
  EXPECT_TRUE(RowOf("0")._lockPanel->activeSelf());
  // The same key means two things: in the plain store it is the unlock mark, which the shop sets
  // to 1 for item 1 on opening, and in the secure store it is the rank bought.
  EXPECT_EQ(bs::PlainPrefs::GetInt("1_PurchaseCount"), 1);
  EXPECT_EQ(bs::SecurePrefs::GetInt("1_PurchaseCount"), 0);  // the stores keep apart

  bs::LogCapture log;
  Buy("0");
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "The Item Id is null"));
  EXPECT_EQ(Alert(), "(closed)");
}

TEST_F(ShopTest, AnItemIdThatIsNoNumberIsReportedAndBuysNothing) {
  rows = {{"stone", 10, 4}};
  bs::SecurePrefs::SetInt("Coin", 1000);
  // The capture starts before Open because the bad id is already reported while the scene comes
  // up, before any click.
  bs::LogCapture log;
  Open("Level 1");
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "stone"));
  Buy("stone");
  EXPECT_EQ(Alert(), "(closed)");
}

// The mark goes from 2 to 1 to 0 and then stays at 0 instead of turning negative. The rank of 4
// under the same key in the secure store must not move.
TEST(ItemManagerTest, ItemButtonLowersTheUnlockMarkDownToNothing) {
  test::SavesFolder saves("item-manager");
  bs::Engine engine;
  auto& items = engine.scenes().active().CreateObject("Items").AddComponent<KX::ItemManager>();
  bs::PlainPrefs::SetInt("3_PurchaseCount", 2);
  bs::SecurePrefs::SetInt("3_PurchaseCount", 4);
  std::vector<int> marks;
  for (int i = 0; i < 3; ++i) {
    items.ItemButton("3");
    marks.push_back(bs::PlainPrefs::GetInt("3_PurchaseCount"));
  }
  EXPECT_THAT(marks, ::testing::ElementsAre(1, 0, 0));
  EXPECT_EQ(bs::SecurePrefs::GetInt("3_PurchaseCount"), 4);
}

}  // namespace
