/*
 * Draws a frame on each Render call: the clear, the world through the main camera, then the
 * registered passes on top. A due screenshot is saved from that frame before it is presented. An
 * offscreen window skips the drawing unless a screenshot is due or every frame is asked for.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/Window.h"

namespace bs {
namespace {
RenderSystem* currentSystem = nullptr;
constexpr Color kBars{0, 0, 0, 1};
}  // namespace

RenderSystem::RenderSystem(Window& window) : window_(window), painter_(std::make_unique<Painter>(window.renderer())) {
  sorted_.reserve(1024);
  painter_->SetClearSurface(window.offscreenSurface());
  currentSystem = this;
}

RenderSystem::~RenderSystem() {
  // A system made later may have taken over, and its pointer must stay.
  if (currentSystem == this) currentSystem = nullptr;
}

RenderSystem* RenderSystem::current() { return currentSystem; }

// Only the address is kept, so a pass must be removed before it is destroyed. Passes draw in the
// order added, and adding one twice changes nothing.
void RenderSystem::AddPass(RenderPass& pass) {
  if (std::find(passes_.begin(), passes_.end(), &pass) == passes_.end()) passes_.push_back(&pass);
}

void RenderSystem::RemovePass(RenderPass& pass) {
  passes_.erase(std::remove(passes_.begin(), passes_.end(), &pass), passes_.end());
}

// A new request replaces one still waiting.
void RenderSystem::RequestScreenshot(std::filesystem::path file, double gameSeconds) {
  screenshotFile_ = std::move(file);
  screenshotAt_ = gameSeconds;
}

void RenderSystem::Render() {
  // On the frame clock, as replay actions are: game time stands still under
  // a full-screen ad, which must be photographable too.
  bool shotDue = screenshotPending() && Time::UnscaledTime() + 1e-9 >= screenshotAt_;
  if (window_.offscreen() && !shotDue && !drawEveryFrame_) {
    // Queued lines are dropped even when nothing is drawn, or they would pile up over skipped
    // frames.
    ClearDebugLines();
    return;
  }
  DrawFrame();
  if (shotDue) {
    screenshotOk_ = window_.SavePng(screenshotFile_);
    if (screenshotOk_) Log::Info("screenshot written to " + screenshotFile_.string());
    // Cleared whether or not the save worked; screenshotOk_ keeps the result.
    screenshotFile_.clear();
  }
  window_.Present();
}

void RenderSystem::DrawWorld(Camera* cam) {
  if (!cam) return;
  const PixelRect& view = Screen::view();
  Vec2 drawable = Screen::drawableSize();
  // With bars the whole target was cleared to the bar colour, so the view needs its own fill: an
  // 800 x 600 view in a 1000 x 600 drawable, for instance.
  if (view.w < drawable.x || view.h < drawable.y) painter_->FillRect(view, cam->backgroundColor);
  painter_->SetWorldToDrawable(cam->WorldToDrawable());

  sorted_.clear();
  int index = 0;
  for (Renderer* r : Renderer::All()) {
    if (r->isActiveAndEnabled()) sorted_.push_back({r->sortingOrder, r->transform().position().z, index, r});
    ++index;
  }
  // Later means on top: higher sortingOrder wins, then smaller z. The index settles ties because
  // std::sort does not keep equal items in order.
  std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  for (const Sorted& s : sorted_) s.renderer->Draw(*painter_);

  for (const DebugLine& line : QueuedDebugLines()) {
    // At 50 pixels per unit this is 0.04 units; the lower bound avoids dividing by zero.
    float w = 2.0f / std::max(painter_->pixelsPerWorldUnit(), 1e-3f);  // two pixels wide
    painter_->DrawWorldLine(line.a, line.b, w, w, line.color, line.color);
  }
}

void RenderSystem::DrawFrame() {
  if (!window_.isOpen()) return;
  painter_->textures().BeginFrame();
  Camera* cam = Camera::main();
  // Without bars the background is the clear colour: one fill, not two.
  const PixelRect& view = Screen::view();
  Vec2 drawable = Screen::drawableSize();
  bool bars = view.w < drawable.x || view.h < drawable.y;
  painter_->Clear(cam && !bars ? cam->backgroundColor : kBars);
  DrawWorld(cam);
  ClearDebugLines();
  for (RenderPass* pass : passes_) pass->Draw(*painter_);
  // If nothing has drawn yet, the clear is still waiting and must reach the surface before the
  // frame is saved or presented.
  painter_->FlushClear();
  ++framesDrawn_;
}

}  // namespace bs
