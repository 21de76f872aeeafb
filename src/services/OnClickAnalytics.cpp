#include "services/OnClickAnalytics.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "services/GameAnalyticsManager.h"

namespace KX {

void OnClickAnalytics::Start() {
  button = gameObject().GetComponent<bs::Button>();
  if (button) button->onClick.AddListener([this] { SendProgressionData(); });
}

void OnClickAnalytics::SendProgressionData() {
  // The blank, hyphen and two blanks before "Clicked" are part of the id.
  const std::string id = bs::SceneManager::GetActiveScene().name() + " - " + gameObject().name() + " - " + " Clicked";
  // A button made after its scene composed itself is never injected: the
  // manager's own folder reads its slot.
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->SendDesignEvent(id);
}

}  // namespace KX
