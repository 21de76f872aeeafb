#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace bs {

class Window;
class Painter;
class Renderer;
class Camera;

// Something drawn over the world each frame (the UI).
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual void Draw(Painter& painter) = 0;
};

// Draws each frame: the main camera's background, the world's renderers of
// every loaded scene (by sorting order, then far to near), queued debug
// lines, then the passes (UI). An offscreen window draws only the frames a
// screenshot is due in, so headless runs stay cheap.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Window& window);
  ~RenderSystem() override;

  static RenderSystem* current();

  void Render() override;
  // Draws a frame now, whatever the mode (tests, benchmarks).
  void DrawFrame();
  // Offscreen too, every frame is drawn (benchmarks).
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

  // Writes a PNG of the first frame whose game time reaches `gameSeconds`.
  void RequestScreenshot(std::filesystem::path file, double gameSeconds);
  bool screenshotPending() const { return !screenshotFile_.empty(); }
  // False when a requested screenshot could not be written.
  bool screenshotOk() const { return screenshotOk_; }

  void AddPass(RenderPass& pass);
  void RemovePass(RenderPass& pass);

  Painter& painter() { return *painter_; }
  Window& window() { return window_; }
  int framesDrawn() const { return framesDrawn_; }

 private:
  struct Sorted {
    int order;
    float z;
    int index;  // creation order breaks ties, so equal keys never flicker
    Renderer* renderer;
  };
  void DrawWorld(Camera* cam);

  Window& window_;
  std::unique_ptr<Painter> painter_;
  std::vector<RenderPass*> passes_;
  std::vector<Sorted> sorted_;
  std::filesystem::path screenshotFile_;
  double screenshotAt_ = 0;
  bool screenshotOk_ = true;
  int framesDrawn_ = 0;
  bool drawEveryFrame_ = false;
};

}  // namespace bs
