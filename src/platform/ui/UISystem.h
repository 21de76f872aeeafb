#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RenderSystem.h"

namespace bs {

class Button;
class Canvas;
class Graphic;
class Transform;
class PointerDownReceiver;

// Lays out, draws and works the UI: every canvas of the loaded scenes is laid
// out from its reference layout, drawn over the world (when given a render
// system), and touch 0 presses its buttons and pointer-down receivers. While
// it lives, touch input's pointer-over-UI test asks it.
// Add it to the engine after the input system so it sees this frame's touch.
class UISystem final : public EngineSystem, public RenderPass {
 public:
  explicit UISystem(RenderSystem* render = nullptr);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  void PollInput() override;
  void Draw(Painter& painter) override;

  // Places every canvas over the view and every element in its parent.
  static void LayoutAll();
  // The topmost raycast-target graphic under a screen point, or null.
  static Graphic* Raycast(Vec2 screen);
  static bool IsPointerOverUI(Vec2 screen);

 private:
  void HandleTouch();
  Button* ButtonUnder(Vec2 screen) const;

  // Counters anywhere in a canvas seen for the first time, shown or not,
  // get their glyphs now, while the scene loads.
  void PrepareGlyphs(Canvas& canvas);

  RenderSystem* render_;
  std::vector<const Canvas*> prepared_;
  Ref<Button> pressed_;
  std::vector<Canvas*> canvases_;
  std::vector<PointerDownReceiver*> receivers_;
};

}  // namespace bs
