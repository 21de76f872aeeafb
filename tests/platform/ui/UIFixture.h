/*
 * Runs UI tests on a real engine with no visible window. Setup builds the renderer on the window
 * and the UI system on the renderer, then a scene with a canvas; tests hang elements under it,
 * inject touches at screen points and step frames so that the systems see them. What was drawn is
 * read back from the window as pixels. Touch state is global, so it is reset on both sides of a
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace test {

// Offscreen 540 x 960 view (half the 1080 x 1920 reference), touch input and
// the UI system in frame order, and one canvas.
class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::Input::Reset();
    ASSERT_TRUE(window.Open({.width = 540, .height = 960, .offscreen = true}));
    render = std::make_unique<bs::RenderSystem>(window);
    ui = std::make_unique<bs::UISystem>(render.get());
    engine.AddSystem(input);
    engine.AddSystem(*ui);
    engine.AddSystem(*render);
    canvasObject = &scene().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<bs::Canvas>();
  }
  void TearDown() override {
    // The systems leave the engine before they are destroyed, and the UI goes before the renderer
    // because it was built with a pointer to it.
    engine.RemoveSystem(*render);
    engine.RemoveSystem(*ui);
    engine.RemoveSystem(input);
    ui.reset();
    render.reset();
    bs::Input::Reset();
  }

  bs::Scene& scene() { return engine.scenes().active(); }

  // An element under `parent` (the canvas by default) pinned at its centre.
  bs::GameObject& Element(const char* name, bs::Vec2 position, bs::Vec2 size, bs::GameObject* parent = nullptr) {
    auto& o = scene().CreateObject(name, &(parent ? parent : canvasObject)->transform());
    auto& r = o.AddComponent<bs::UIRect>();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
  }

  // A whole tap: down for a frame, then up.
  void Tap(bs::Vec2 screen) { PressAndRelease(screen, screen); }
  void PressAndRelease(bs::Vec2 down, bs::Vec2 up) {
    bs::Input::InjectTouch(bs::TouchPhase::Began, down);
    engine.RunFrames(1);
    // Without a move a tap takes 1 + 2 = 3 frames; a drag takes 4.
    if (up != down) {
      bs::Input::InjectTouch(bs::TouchPhase::Moved, up);
      engine.RunFrames(1);
    }
    bs::Input::InjectTouch(bs::TouchPhase::Ended, up);
    engine.RunFrames(2);
  }

  unsigned Pixel(bs::Vec2 screen) {
    bs::Vec2 d = bs::Screen::ScreenToDrawable(screen);
    // The mask drops the top byte, so pure red compares equal to 0xFF0000.
    return window.ReadPixel(static_cast<int>(d.x), static_cast<int>(d.y)) & 0xFFFFFFu;
  }

  bs::Engine engine;
  bs::Window window;
  bs::InputSystem input;
  std::unique_ptr<bs::RenderSystem> render;
  std::unique_ptr<bs::UISystem> ui;
  bs::GameObject* canvasObject = nullptr;
  bs::Canvas* canvas = nullptr;
};

}  // namespace test
