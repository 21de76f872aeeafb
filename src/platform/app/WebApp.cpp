#include "platform/app/WebApp.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/app/DataFolder.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace bs {
namespace {

// What the frames use after main has returned; never freed, as a page's game
// ends only with the page.
struct WebGame {
  DataFolder data;
  std::unique_ptr<ReplayRecorder> recorder;
  std::unique_ptr<Runtime> runtime;
  std::string opened;
  float frameTime = 1.0f / 60.0f;
};

WebGame* game = nullptr;

}  // namespace

int RunInBrowser(const CommandLine& cl, bool keepReport) {
  game = new WebGame();
  if (LocalAnalytics* local = Analytics::Local()) local->SetKeepLines(keepReport);
  if (!game->data.Claim(false)) return 1;
  if (keepReport) game->recorder = std::make_unique<ReplayRecorder>();
  game->runtime = std::make_unique<Runtime>(cl);
  if (!game->runtime->ok()) return 1;
  if (!game->runtime->LoadFirstScene()) return 2;
  game->opened = SceneManager::GetActiveScene().name();
  game->frameTime = cl.frameTime;
  return game->runtime->RunWindowed();
}

}  // namespace bs

// The page's calls into the game (see web/shell.js).
extern "C" {

// The report of the run so far, as the headless runner writes it; the
// caller frees it. Null when the page did not ask for one at start.
EMSCRIPTEN_KEEPALIVE char* bankshot_report() {
  using bs::game;
  if (!game || !game->recorder || !game->runtime) return nullptr;
  const std::string text = game->recorder->Report(
      {game->opened, bs::Time::FrameCount(), game->frameTime, game->runtime->engine().settings().seed});
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// Where a finger presses the named button, in the page's CSS pixels from the
// canvas's top left, into `xy`; 0 when no shown, interactable button of that
// name takes the touch there. For tests that play by real touches.
EMSCRIPTEN_KEEPALIVE int bankshot_locate_button(const char* name, float* xy) {
  for (bs::Scene* scene : bs::SceneManager::LoadedScenes()) {
    for (bs::Button* button : scene->FindObjectsOfType<bs::Button>(false)) {
      if (button->gameObject().name() != name || !button->isActiveAndEnabled() || !button->interactable) continue;
      auto* rect = button->GetComponent<bs::UIRect>();
      if (!rect) continue;
      bs::UISystem::LayoutAll();
      const bs::Vec2 centre = button->transform().TransformPoint(rect->rect().center());
      bs::Graphic* hit = bs::UISystem::Raycast(centre);
      if (!hit || hit->gameObject().GetComponentInParent<bs::Button>() != button) continue;
      const bs::Vec2 window = bs::Input::ScreenToWindow(centre);
      xy[0] = window.x;
      xy[1] = window.y;
      return 1;
    }
  }
  return 0;
}

// A world point in the page's CSS pixels, as bankshot_locate_button; 0
// without a camera.
EMSCRIPTEN_KEEPALIVE int bankshot_locate_world(float x, float y, float* xy) {
  const bs::Camera* camera = bs::Camera::main();
  if (!camera) return 0;
  const bs::Vec2 window = bs::Input::ScreenToWindow(camera->WorldToScreenPoint({x, y, 0}).xy());
  xy[0] = window.x;
  xy[1] = window.y;
  return 1;
}

// The browser's safe-area insets changed (the phone turned), in drawable
// pixels: the view and its touch targets fit the new safe area from the
// window's next size change on.
EMSCRIPTEN_KEEPALIVE void bankshot_set_safe_area(float top, float right, float bottom, float left) {
  bs::Screen::SetSafeInsets({top, right, bottom, left});
}

// The page went out of sight (1) or came back (0), or lost its drawing
// surface: the phone's background path.
EMSCRIPTEN_KEEPALIVE void bankshot_set_background(int background) {
  if (bs::game && bs::game->runtime) bs::game->runtime->SetBackground(background != 0);
}

}  // extern "C"
