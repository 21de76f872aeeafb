// The cost of drawing one representative frame offscreen at 540 x 960 with
// the software renderer (60 sprites, an aim line, 200 particles, 20 UI
// elements of which 8 are labels), and the heap allocations it makes once
// warm (the goal is none). RenderFrameAllTurned shows the price of turned
// sprites: every sprite rotated.
#include <benchmark/benchmark.h>

#include <string>

#include "common/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace {

bs::GameObject& Element(bs::Scene& scene, bs::Transform& parent, bs::Vec2 at, bs::Vec2 size) {
  auto& o = scene.CreateObject("ui", &parent);
  auto& r = o.AddComponent<bs::UIRect>();
  r.anchoredPosition = at;
  r.sizeDelta = size;
  return o;
}

void BuildFrame(bs::Scene& scene, bool allTurned) {
  auto& cam = scene.CreateObject("Main Camera");
  cam.transform().SetLocalPosition({0, 0, -10});
  cam.AddComponent<bs::Camera>();

  // Enemies, props and the player, half mirrored; one in five turned (beams,
  // a rolling boulder, swinging barrels), which the software renderer draws
  // through its slower rotated copy.
  const char* art[] = {"art/enemy_yellow.svg", "art/slingshot_player.svg", "art/button_round.svg"};
  for (int i = 0; i < 60; ++i) {
    auto& o = scene.CreateObject("sprite");
    float x = -2.4f + static_cast<float>(i % 6) * 0.95f;
    float y = -4.2f + static_cast<float>(i / 6) * 0.9f;
    o.transform().SetLocalPosition({x, y, static_cast<float>(i % 3)});
    if (allTurned || i % 5 == 0) o.transform().SetLocalRotation(15.0f + static_cast<float>(i));
    float s = 0.6f + 0.1f * static_cast<float>(i % 3);
    o.transform().SetLocalScale({i % 2 ? -s : s, s, 1});
    auto& sr = o.AddComponent<bs::SpriteRenderer>();
    sr.SetSprite(art[i % 3]);
    sr.sortingOrder = i % 5;
  }

  auto& aim = scene.CreateObject("aim").AddComponent<bs::LineRenderer>();
  aim.SetPosition(0, {-1, -3, 0});
  aim.SetPosition(1, {2, 1, 0});
  aim.startWidth = aim.endWidth = 0.08f;

  auto& fx = scene.CreateObject("fx").AddComponent<bs::ParticleSystem>();
  fx.playOnAwake = false;
  fx.UsePreset(bs::ParticleEffect::Explosion);
  fx.burstCount = 200;
  fx.startLifetime = 1e6f;  // they stay for the whole run
  fx.startSpeedMin = 0;
  fx.startSpeedMax = 0;
  fx.shapeRadius = 1.5f;
  fx.startSize = fx.endSize = 0.25f;  // a spray of sparks
  fx.Play();
  fx.Simulate(0.1f);

  // HUD and a panel: 20 elements, 8 of them labels.
  auto& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<bs::Canvas>();
  auto& root = canvasObject.transform();
  auto& panel = Element(scene, root, {0, 500}, {900, 500});
  panel.AddComponent<bs::Image>().color = {0.1f, 0.15f, 0.3f, 0.8f};
  for (int i = 0; i < 11; ++i) {
    auto& o = Element(scene, panel.transform(), {-400.0f + 80.0f * static_cast<float>(i), -150}, {64, 64});
    o.AddComponent<bs::Image>().SetSprite(art[i % 3]);
    if (i % 2 == 0) o.AddComponent<bs::Button>();
  }
  for (int i = 0; i < 8; ++i) {
    auto& o = Element(scene, root, {0, -700.0f + 140.0f * static_cast<float>(i)}, {900, 120});
    auto& t = o.AddComponent<bs::Text>();
    t.text = i % 2 ? "Level <b>" + std::to_string(i + 1) + "</b>"
                   : "X " + std::to_string(10 - i) + " <color=#ffd000>coins</color>";
    t.fontSize = 40 + 8 * i;
    t.color = {1, 1, 1, 1};
  }
}

void DrawFrames(benchmark::State& state, bool allTurned) {
  bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
  bs::Engine engine;
  bs::Window window;
  if (!window.Open({.width = 540, .height = 960, .offscreen = true})) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  bs::RenderSystem render(window);
  bs::UISystem ui(&render);
  BuildFrame(engine.scenes().active(), allTurned);
  engine.RunFrames(1);                              // awake and started
  for (int i = 0; i < 10; ++i) render.DrawFrame();  // warm: textures made, buffers at size

  std::uint64_t frames = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    render.DrawFrame();
    ++frames;
  }
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void RenderFrame(benchmark::State& state) { DrawFrames(state, false); }
void RenderFrameAllTurned(benchmark::State& state) { DrawFrames(state, true); }

BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFrameAllTurned)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
