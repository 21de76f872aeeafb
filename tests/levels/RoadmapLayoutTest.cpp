// The roadmap's pages as the game's content lays them out: nothing of one
// level's button covers another's.
#include <gtest/gtest.h>

#include "GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Diagnostics.h"
#include "platform/content/ProjectConfig.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "round/HudClearance.h"

namespace {

TEST(RoadmapLayoutTest, ALockStaysOffTheStarsAndButtonsOfTheOtherLevels) {
  bs::content::RegisterEngineComponents();
  KX::RegisterGameComponents();
  bs::Engine engine;
  bs::content::Diagnostics d;
  auto library = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, d);
  ASSERT_TRUE(library);
  // The tags and layers go in before the scene is built from the same library; the project
  // settings they fill are static state, which the Reset at the end of the test clears for
  // whatever runs next.
  bs::content::ApplyTagsAndLayers(library->project());
  bs::Scene scene{"Level 1", 1};
  {
    bs::Scene::ConstructionScope scope(scene);
    ASSERT_TRUE(library->BuildScene(scene, d));
    scope.Abandon();
  }
  // Opened, the roadmap lays out the build list's levels.
  engine.scenes().SetBuildList(library->buildList());
  // The build list has to be set by now, because activating the roadmap is what lays out its
  // levels.
  bs::GameObject* roadmap = scene.FindObject("Roadmap", true);
  ASSERT_TRUE(roadmap);
  roadmap->SetActive(true);
  const bs::GameObject* pages = scene.FindObject("Pages", true);
  ASSERT_TRUE(pages);
  int buttons = 0;
  for (const bs::Transform* page : pages->transform().children()) {
    std::vector<const bs::GameObject*> levels;
    // A level's button is known by a name made of digits alone: "12" is taken, while a name with
    // any other character in it is passed over.
    for (const bs::Transform* b : page->children())
      if (b->gameObject().name().find_first_not_of("0123456789") == std::string::npos)
        levels.push_back(&b->gameObject());
    // Each ordered pair on a page is compared, since the lock of 1 may clear button 2 while the
    // lock of 2 covers button 1. Three buttons give six comparisons; buttons on different pages
    // are not compared.
    for (const bs::GameObject* a : levels) {
      const bs::GameObject* lock = nullptr;
      for (const bs::Transform* c : a->transform().children())
        if (c->gameObject().name() == "Lock") lock = &c->gameObject();
      ASSERT_TRUE(lock) << a->name();
      ++buttons;
      for (const bs::GameObject* b : levels) {
        if (a == b) continue;
        EXPECT_FALSE(KX::LayoutBoxOf(*lock).Overlaps(KX::LayoutBoxOf(*b))) << a->name() << " over " << b->name();
        for (const bs::Transform* c : b->transform().children())
          if (c->gameObject().name() == "Stars") {
            EXPECT_FALSE(KX::LayoutBoxOf(*lock).Overlaps(KX::LayoutBoxOf(c->gameObject())))
                << "the lock of " << a->name() << " over the stars of " << b->name();
          }
      }
    }
  }
  // Without this floor the test would pass with nothing compared, for example if the buttons were
  // renamed and no name matched.
  EXPECT_GE(buttons, 30);
  bs::ProjectSettings::Reset();
}

}  // namespace
