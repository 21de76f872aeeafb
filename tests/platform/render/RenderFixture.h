#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace test {

// An engine drawing offscreen at the default 540 x 960, with a camera of
// size 5 at the origin (96 pixels per world unit).
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open({.width = 540, .height = 960, .offscreen = true}));
    render = std::make_unique<bs::RenderSystem>(window);
    engine.AddSystem(*render);
    auto& camObject = scene().CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.transform().SetLocalPosition({0, 0, -10});
    camera = &camObject.AddComponent<bs::Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    engine.RemoveSystem(*render);
    render.reset();
  }

  bs::Scene& scene() { return engine.scenes().active(); }

  // Drawable pixel as 0xRRGGBB.
  unsigned Pixel(int x, int y) { return window.ReadPixel(x, y) & 0xFFFFFFu; }
  // Drawable pixel at a world point.
  unsigned PixelAt(bs::Vec2 world) {
    bs::Vec2 d = camera->WorldToDrawable().Apply(world);
    return Pixel(static_cast<int>(d.x), static_cast<int>(d.y));
  }

  bs::Engine engine;
  bs::Window window;
  std::unique_ptr<bs::RenderSystem> render;
  bs::Camera* camera = nullptr;
};

// A content folder of the test's own, with flat-coloured square sprites.
inline std::filesystem::path MakeArtFolder(const std::string& name) {
  // One folder per process: CTest runs the cases of a program side by side.
  auto dir = std::filesystem::temp_directory_path() / ("bankshot-render-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "art");
  for (auto [file, fill] : {std::pair{"red", "#ff0000"}, {"blue", "#0000ff"}, {"green", "#00ff00"}}) {
    std::ofstream(dir / "art" / (name + "_" + file + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        << "<rect width=\"100\" height=\"100\" fill=\"" << fill << "\"/></svg>";
  }
  // The right half is clear, so mirroring shows.
  std::ofstream(dir / "art" / (name + "_half.svg"))
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
      << "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/></svg>";
  std::ofstream(dir / "art" / (name + "_broken.svg")) << "this is not an image";
  return dir;
}

}  // namespace test
