// The roadmap laid out from build lists of a few lengths, with the game's
// button and page templates, in a level scene made of the roadmap alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "frontend/RoadmapPages.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Diagnostics.h"
#include "platform/content/ProjectConfig.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "support/SavesFolder.h"

namespace {

// Each test calls OpenRoadmap first, which loads a scene and leaves its root in `roadmap`; Pages,
// Child and Buttons then read the objects laid out below it. They look the tree up afresh on each
// call, so lists taken before another OpenRoadmap describe the earlier roadmap.
struct RoadmapPagesTest : ::testing::Test {
  test::SavesFolder saves{"roadmap-pages"};
  bs::Engine engine;
  std::unique_ptr<bs::content::ContentLibrary> library;
  bs::GameObject* roadmap = nullptr;

  void SetUp() override {
    bs::content::RegisterEngineComponents();
    KX::RegisterGameComponents();
    bs::content::Diagnostics d;
    library = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, d);
    // A fatal failure here keeps the test body from running, so the tests use `library` without
    // checking it again.
    ASSERT_TRUE(library);
    bs::content::ApplyTagsAndLayers(library->project());
  }
  // The project settings outlive the fixture, so they are put back for whichever test runs next in
  // this process.
  void TearDown() override { bs::ProjectSettings::Reset(); }

  // Plays level `played` of a build of `levels` levels after the loading
  // scene, and opens its roadmap.
  void OpenRoadmap(int levels, int played) {
    // "Loading" takes index 0, so "Level n" sits at build index n: 10 levels make a list of 11
    // entries, yet only ten buttons are expected.
    std::vector<std::string> list = {"Loading"};
    for (int n = 1; n <= levels; ++n) list.push_back("Level " + std::to_string(n));
    engine.scenes().SetBuildList(list);
    const std::string scene = "Level " + std::to_string(played);
    // Only the level played gets a scene; the others are just names in the build list. The builder
    // also hands the new root to the fixture through `roadmap`.
    engine.scenes().AddScene(scene, [this](bs::Scene& s, std::string&) {
      roadmap = &s.CreateObject("Roadmap");
      // Kept inactive while it is built, so that the pages component wakes only once both
      // templates are set; activating the root after the load is what opens the roadmap.
      roadmap->SetActive(false);
      auto& pages = s.CreateObject("Pages", &roadmap->transform()).AddComponent<KX::RoadmapPages>();
      pages._button = library->FindTemplate("Roadmap Button");
      pages._page = library->FindTemplate("Roadmap Page");
      return true;
    });
    ASSERT_TRUE(engine.scenes().LoadNow(scene));
    roadmap->SetActive(true);
    engine.RunFrame(1 / 60.f);
  }

  // Pages come in child order, which the tests take as page order: element 0 is "Page 1".
  std::vector<bs::GameObject*> Pages() const {
    std::vector<bs::GameObject*> pages;
    for (bs::Transform* page : roadmap->transform().Find("Pages")->children()) pages.push_back(&page->gameObject());
    return pages;
  }
  // An object that is destroyed but still found under its parent counts as absent, so null covers
  // both an arrow that was removed and one that never existed.
  static bs::GameObject* Child(const bs::GameObject& page, const std::string& name) {
    bs::Transform* t = page.transform().Find(name);
    return t && !t->gameObject().isDestroyed() ? &t->gameObject() : nullptr;
  }
  // Level buttons are told from the label and the arrows by a name made of digits alone, and are
  // listed in child order.
  static std::vector<std::string> Buttons(const bs::GameObject& page) {
    std::vector<std::string> names;
    for (bs::Transform* c : page.transform().children())
      if (c->gameObject().name().find_first_not_of("0123456789") == std::string::npos)
        names.push_back(c->gameObject().name());
    return names;
  }
};

// Both ends are included: Numbers(10, 18) gives nine names, a full page.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> names;
  for (int n = from; n <= to; ++n) names.push_back(std::to_string(n));
  return names;
}

TEST_F(RoadmapPagesTest, NineLevelsAPageLabelledAndLinkedOpeningOnThePageOfTheLevelPlayed) {
  struct Case {
    int levels;
    int played;
    std::vector<std::vector<std::string>> pages;  // the buttons of each page
    int shown;                                    // the page open, from 1
  };
  // The levels played lie on both sides of a page break: (9 - 1) / 9 is 0, the first page, while
  // (10 - 1) / 9 is 1, the second. Ten and 19 levels each leave a single button on the last page.
  const Case cases[] = {
      {10, 1, {Numbers(1, 9), {"10"}}, 1},
      {10, 10, {Numbers(1, 9), {"10"}}, 2},
      {19, 9, {Numbers(1, 9), Numbers(10, 18), {"19"}}, 1},
      {19, 12, {Numbers(1, 9), Numbers(10, 18), {"19"}}, 2},
      {19, 19, {Numbers(1, 9), Numbers(10, 18), {"19"}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels, playing " + std::to_string(c.played));
    OpenRoadmap(c.levels, c.played);
    const auto pages = Pages();
    // Fatal, because the loop below indexes the expected pages by the actual count.
    ASSERT_EQ(pages.size(), c.pages.size());
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      EXPECT_EQ(pages[p]->name(), "Page " + std::to_string(p + 1));
      EXPECT_EQ(pages[p]->activeSelf(), p + 1 == c.shown);
      EXPECT_EQ(Buttons(*pages[p]), c.pages[p]);
      bs::GameObject* label = Child(*pages[p], "Page Number");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->GetComponent<bs::Text>()->text, std::to_string(p + 1) + " / " + std::to_string(count));
      EXPECT_EQ(Child(*pages[p], "Previous Page") != nullptr, p > 0);
      EXPECT_EQ(Child(*pages[p], "Next Page") != nullptr, p + 1 < count);
    }
  }
}

TEST_F(RoadmapPagesTest, ButtonsStandInRowsOfThreeAndTheArrowsTurnThePages) {
  OpenRoadmap(19, 1);
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  // From the top middle of the page, as the roadmap has always placed them.
  const bs::Vec2 slots[] = {{-300, -560}, {0, -560},     {300, -560}, {-300, -920}, {0, -920},
                            {300, -920},  {-300, -1280}, {0, -1280},  {300, -1280}};
  // Covers the full second page and the lone button of the third. The slot starts over on each
  // page: 18 gives 17 % 9 = 8, the last slot, and 19 gives 18 % 9 = 0, the top left again.
  for (int n = 10; n <= 19; ++n) {
    SCOPED_TRACE(n);
    bs::GameObject* button = Child(*pages[n <= 18 ? 1 : 2], std::to_string(n));
    ASSERT_TRUE(button);
    auto* rect = button->GetComponent<bs::UIRect>();
    const bs::Vec2 at = slots[(n - 1) % 9];
    EXPECT_EQ(rect->anchoredPosition.x, at.x);
    EXPECT_EQ(rect->anchoredPosition.y, at.y);
    EXPECT_EQ(rect->anchorMin.y, 1);
  }
  // `page` counts from 1 and must have the named arrow, since the result of Child is used
  // unchecked. The calls below form one walk, each starting from the page the one before left
  // open.
  auto turn = [&](int page, const char* arrow) {
    Child(*pages[page - 1], arrow)->GetComponent<bs::Button>()->Click();
    engine.RunFrame(1 / 60.f);
    std::vector<bool> shown;
    for (auto* p : pages) shown.push_back(p->activeSelf());
    return shown;
  };
  EXPECT_EQ(turn(1, "Next Page"), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(turn(2, "Next Page"), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(turn(3, "Previous Page"), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(turn(2, "Previous Page"), (std::vector<bool>{true, false, false}));
}

// Closed and opened again, the roadmap shows the page of the level played
// once more, and is laid out once.
TEST_F(RoadmapPagesTest, ReopenedItTurnsBackToThePageOfTheLevelPlayed) {
  // Level 12 is on the second page; the click moves on to the third, so reopening has something to
  // undo.
  OpenRoadmap(19, 12);
  const auto pages = Pages();
  Child(*pages[1], "Next Page")->GetComponent<bs::Button>()->Click();
  roadmap->SetActive(false);
  roadmap->SetActive(true);
  engine.RunFrame(1 / 60.f);
  // Still three, not six: reopening adds no second set, and the pointers taken before closing can
  // be checked for which page is open.
  EXPECT_EQ(Pages().size(), 3u);
  EXPECT_FALSE(pages[2]->activeSelf());
  EXPECT_TRUE(pages[1]->activeSelf());
}

}  // namespace
