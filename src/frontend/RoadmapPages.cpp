/*
 * On each enable, picks the first page that holds a button named after the active scene's level
 * number and shows it alone among the pages. Children not named as pages are left untouched.
 */
#include "frontend/RoadmapPages.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "round/LevelAssets.h"

namespace KX {

void RoadmapPages::OnEnable() {
  const auto level = LevelNumberOf(bs::SceneManager::GetActiveScene().name());
  if (!level) return;
  const std::string button = std::to_string(*level);
  bs::Transform& t = transform();
  bs::GameObject* holder = nullptr;
  for (int i = 0; i < t.childCount() && !holder; ++i)
    if (bs::Transform* page = t.GetChild(i); page->gameObject().name().starts_with("Page ") && page->Find(button))
      holder = &page->gameObject();
  // Without this return no page would match the null holder below, and all of them would be
  // hidden.
  if (!holder) return;
  for (int i = 0; i < t.childCount(); ++i) {
    bs::GameObject& page = t.GetChild(i)->gameObject();
    if (page.name().starts_with("Page ")) page.SetActive(&page == holder);
  }
}

}  // namespace KX
