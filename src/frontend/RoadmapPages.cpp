/*
 * Builds the roadmap's pages and level buttons from the scenes in the build settings, then picks
 * the page to show. Awake works in a fixed order: pages, arrows between them, buttons on them, and
 * last the choice of page. That choice finds a level by its button's name, so it depends on the
 * names given during the layout. Every later enable repeats only the choice.
 */
#include "frontend/RoadmapPages.h"

#include <string>
#include <vector>

#include "platform/content/BuildList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "round/LevelAssets.h"

namespace KX {
namespace {

std::vector<bs::content::ListedLevel> LevelsOfTheBuild() {
  std::vector<std::string> scenes;
  for (int i = 0; i < bs::SceneManager::sceneCountInBuildSettings(); ++i)
    scenes.push_back(bs::SceneManager::SceneNameByBuildIndex(i));
  return bs::content::LevelsOfBuildList(scenes);
}

// The arrow turns from `page` to `to`; with no page to turn to it goes.
void Arrow(bs::GameObject& page, const char* name, bs::GameObject* to) {
  // The arrow is found by its name in the page template; a template without it simply gets no
  // arrow.
  bs::Transform* arrow = page.transform().Find(name);
  if (!arrow) return;
  if (!to) {
    arrow->gameObject().SetActive(false);
    page.scene().Destroy(arrow->gameObject());
    return;
  }
  if (auto* button = arrow->gameObject().GetComponent<bs::Button>()) {
    // The two calls together turn the page: the one being left is shut and its neighbour opened,
    // so one page stays visible.
    button->onClick.AddCall({&page, "", "SetActive", false});
    button->onClick.AddCall({to, "", "SetActive", true});
  }
}

}  // namespace

void RoadmapPages::Awake() {
  if (!_button || !_page) {
    bs::Log::Error("the roadmap '" + gameObject().name() + "' lacks its button or page template");
    return;
  }
  const auto levels = LevelsOfTheBuild();
  // Rounds up to whole pages: 9 levels give 17 / 9 = 1 page, 10 levels give 18 / 9 = 2, and no
  // levels give 8 / 9 = 0.
  const int count = static_cast<int>((levels.size() + kPerPage - 1) / kPerPage);
  bs::Scene& scene = gameObject().scene();
  // Nothing wakes before all is laid out, so the pages shut here (all but the
  // one shown) stay asleep until they are turned to.
  bs::Scene::ConstructionScope scope(scene);
  std::vector<bs::GameObject*> pages;
  for (int p = 0; p < count; ++p) {
    bs::GameObject& page = scene.Instantiate(*_page, &transform());
    page.SetName("Page " + std::to_string(p + 1));
    page.SetActive(p == 0);
    if (bs::Transform* label = page.transform().Find("Page Number"))
      if (auto* text = label->gameObject().GetComponent<bs::Text>())
        text->text = std::to_string(p + 1) + " / " + std::to_string(count);
    pages.push_back(&page);
  }
  // A second pass, because "Next Page" needs the following page to exist already.
  for (int p = 0; p < count; ++p) {
    Arrow(*pages[p], "Previous Page", p > 0 ? pages[p - 1] : nullptr);
    Arrow(*pages[p], "Next Page", p + 1 < count ? pages[p + 1] : nullptr);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    bs::GameObject& button = scene.Instantiate(*_button, &pages[i / kPerPage]->transform());
    // The name carries the level: RoadmapButton parses it when it starts, and
    // ShowPageOfLevelPlayed searches for it.
    button.SetName(std::to_string(levels[i].number));
    const int slot = static_cast<int>(i % kPerPage);
    // Slot 4, the fifth button, falls in column 1 of row 1: x = -300 + 300 = 0 and y = -560 - 360
    // = -920.
    if (auto* rect = button.GetComponent<bs::UIRect>())
      rect->anchoredPosition =
          kFirst + bs::Vec2{kStep.x * static_cast<float>(slot % kPerRow), kStep.y * static_cast<float>(slot / kPerRow)};
  }
  ShowPageOfLevelPlayed();
}

// Reopening the roadmap drops whatever page was last turned to in favour of the page of the level
// being played.
void RoadmapPages::OnEnable() { ShowPageOfLevelPlayed(); }

void RoadmapPages::ShowPageOfLevelPlayed() {
  const auto level = LevelNumberOf(bs::SceneManager::GetActiveScene().name());
  if (!level) return;
  const std::string button = std::to_string(*level);
  bs::Transform& t = transform();
  bs::GameObject* holder = nullptr;
  for (int i = 0; i < t.childCount() && !holder; ++i)
    if (t.GetChild(i)->Find(button)) holder = &t.GetChild(i)->gameObject();
  // A level that has no button on any page leaves the pages untouched instead of shutting them
  // all.
  if (!holder) return;
  for (int i = 0; i < t.childCount(); ++i) {
    bs::GameObject& page = t.GetChild(i)->gameObject();
    page.SetActive(&page == holder);
  }
}

}  // namespace KX
