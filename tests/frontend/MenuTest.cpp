// The menu overlay and the level roadmap, on the small level scene of the
// round tests.
#include <gmock/gmock.h>

#include "frontend/RoadmapButton.h"
#include "platform/core/Log.h"
#include "round/LevelProgress.h"
#include "round/RoundFixture.h"

namespace {

using test::RoundFixture;

// Checks the menu overlay, which holds a level back until its start button is clicked, and the
// roadmap buttons, which open levels according to stored progress. The roadmap tests first write
// the highest level and stars, then open a scene, which saves its own index, and build the buttons
// last, because these take their state from that progress in their first frame. A click on an open
// button hides the panel at once, but the new scene is active only after the next frame.
TEST_F(RoundFixture, TheMenuWaitsForTheStartButton) {
  bs::SecurePrefs::SetInt("Coin", 0);
  Open("Level 1");
  auto& menuUI = Find<KX::MenuUIManager>();
  EXPECT_TRUE(menuUI._menuUIParent->activeSelf());
  EXPECT_FALSE(Hud()._gameUI->activeSelf());
  EXPECT_EQ(menuUI._levelNumberTxt->text, "Level 1");
  EXPECT_EQ(menuUI._coinMenuQty->text, "0");
  ASSERT_NE(KX::MenuManager::Instance(), nullptr);
  menuUI._startButton->Click();
  // The two waits bracket a delay: the game has not started 0.05 s after the click but has by 0.15
  // s.
  Seconds(0.05);
  EXPECT_FALSE(KX::MenuManager::Instance()->_gameStarted());
  Seconds(0.1);
  EXPECT_TRUE(KX::MenuManager::Instance()->_gameStarted());
}

// A roadmap as the level base has it: one button per level with its number,
// lock, three stars and the mark of the level being played, and "Back".
struct RoadmapTest : RoundFixture {
  // The pointers lead into the scene that was active when AddRoadmap ran, so don't use them once a
  // click has loaded another scene.
  struct Entry {
    bs::Button* button = nullptr;
    KX::RoadmapButton* roadmap = nullptr;
    bs::Text* number = nullptr;
    bs::GameObject* lock = nullptr;
    std::vector<bs::GameObject*> stars;
    bs::GameObject* marker = nullptr;

    int starsShown() const {
      return static_cast<int>(std::count_if(stars.begin(), stars.end(), [](auto* s) { return s->activeSelf(); }));
    }
  };
  bs::GameObject* panel = nullptr;
  std::map<std::string, Entry> entries;

  void AddRoadmap(std::initializer_list<const char*> names) {
    bs::Scene& scene = bs::SceneManager::GetActiveScene();
    panel = &scene.CreateObject("Roadmap");
    for (std::string name : names) {
      Entry e;
      // The object's name is what tells a button its level: a number, or "Back" for the level last
      // opened.
      auto& o = scene.CreateObject(name, &panel->transform());
      e.button = &o.AddComponent<bs::Button>();
      e.roadmap = &o.AddComponent<KX::RoadmapButton>();
      e.number = &scene.CreateObject("Number", &o.transform()).AddComponent<bs::Text>();
      e.lock = &scene.CreateObject("Lock", &o.transform());
      for (int i = 0; i < 3; ++i) e.stars.push_back(&scene.CreateObject("Star", &o.transform()));
      e.marker = &scene.CreateObject("Marker", &o.transform());
      // These links must be in place before the frame at the end, when the button fills in its
      // number, lock, stars and marker.
      e.roadmap->_numberTxt = e.number;
      e.roadmap->_lock = e.lock;
      for (auto* star : e.stars) e.roadmap->_stars.emplace_back(star);
      e.roadmap->_currentMarker = e.marker;
      entries[name] = e;
    }
    engine.RunFrame(1 / 60.f);  // the buttons' first frame
  }
};

TEST_F(RoadmapTest, LevelsUpToTheHighestReachedOpenWithTheirBestStarsAndTheCurrentOneMarked) {
  // With 2 as the highest level, buttons 1 and 2 open and 3 stays locked.
  bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, 2);
  KX::LevelProgress::RecordStars(1, 3);
  KX::LevelProgress::RecordStars(2, 1);
  Open("Level 1");  // replaying level 1 makes it the saved index
  bs::LogCapture log;
  AddRoadmap({"1", "2", "3", "Back", "bogus"});
  struct Row {
    const char* name;
    bool open;
    int stars;
    bool current;
  };
  for (Row row : {Row{"1", true, 3, true}, Row{"2", true, 1, false}, Row{"3", false, 0, false}}) {
    SCOPED_TRACE(row.name);
    const Entry& e = entries[row.name];
    EXPECT_EQ(e.button->interactable, row.open);
    EXPECT_EQ(e.lock->activeSelf(), !row.open);
    EXPECT_EQ(e.number->text, row.name);
    EXPECT_EQ(e.starsShown(), row.stars);
    EXPECT_EQ(e.marker->activeSelf(), row.current);
  }
  EXPECT_EQ(entries["Back"].roadmap->levelNumber(), 1);  // the level last opened
  // "bogus" is neither a number nor "Back", so the button reports it by name.
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "bogus"));
}

TEST_F(RoadmapTest, AnOpenButtonLoadsItsLevelAndALockedOneNothing) {
  bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, 2);
  Open("Level 1");
  AddRoadmap({"2", "3", "Back"});
  entries["3"].button->Click();
  // A frame has to pass before checking, since a load takes effect only then and would otherwise
  // go unnoticed.
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 1");
  EXPECT_TRUE(panel->activeSelf());

  entries["2"].button->Click();
  EXPECT_FALSE(panel->activeSelf());  // the roadmap closes at once
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 2");
}

TEST_F(RoadmapTest, BackLeadsToTheLevelLastOpened) {
  bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, 3);
  Open("Level 2");
  AddRoadmap({"Back"});
  entries["Back"].button->Click();
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 2");
  // Opening level 2 again must not lower the highest level from 3, or level 3 would lock itself.
  EXPECT_EQ(KX::LevelProgress::HighestLevelReached(), 3);
}

TEST_F(RoundFixture, FirstLaunchOpensOnlyLevelOneOnTheRoadmap) {
  bs::Scene& scene = engine.scenes().active();
  auto& one = scene.CreateObject("1");
  auto& b1 = one.AddComponent<bs::Button>();
  one.AddComponent<KX::RoadmapButton>();
  auto& two = scene.CreateObject("2");
  auto& b2 = two.AddComponent<bs::Button>();
  two.AddComponent<KX::RoadmapButton>();
  // No level has been opened and no progress written, so this frame alone must leave level 1 open,
  // level 2 locked and 1 stored as the current index.
  engine.RunFrame(1 / 60.f);
  EXPECT_TRUE(b1.interactable);
  EXPECT_FALSE(b2.interactable);
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), 1);
}

}  // namespace
