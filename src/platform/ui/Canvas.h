#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {

// The root of a UI tree, laid out in a reference resolution and scaled to the
// game's view (which is letterboxed to the same shape). Its object is placed
// at the view's centre in screen pixels, so the world position of any UI
// element is where it appears on screen. Canvases draw after the world, in
// `sortingOrder`, lower first.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  Vec2 referenceResolution{1080, 1920};  // layout units across and up the view
  int sortingOrder = 0;
  // A world-space canvas stays where its object is in the world (a speech
  // bubble over a character) and is drawn through the main camera; its
  // object's scale gives world units per layout unit. It takes no input.
  bool worldSpace = false;

  // Screen pixels per layout unit.
  float scaleFactor() const;
  // A canvas inside another canvas's tree is laid out as one of its
  // elements; only root canvases cover the view and sort.
  bool isRootCanvas() const;
  // Places a root canvas over the view, wherever it sits in the hierarchy
  // (the UI system does this each frame).
  void FitToScreen();

  static const std::vector<Canvas*>& All();
};

}  // namespace bs
