// The cost of one frame of the engine loop over a busy scene, and the heap
// allocations it makes once warm (the goal is none).
#include <benchmark/benchmark.h>

#include "common/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

namespace {

struct Ticker : bs::Component {
  static inline bs::Event<> onTick{"onTick"};
  static inline bs::Event<int> onScore{"onScore"};

  float phase = 0;
  int heard = 0;
  int score = 0;

  void OnEnable() override {
    onTick.Subscribe<&Ticker::OnTick>(this);
    onScore.Subscribe<&Ticker::OnScore>(this);
  }
  void OnDisable() override {
    onTick.Unsubscribe<&Ticker::OnTick>(this);
    onScore.Unsubscribe<&Ticker::OnScore>(this);
  }
  void Start() override { StartRoutine(Pulse()); }
  void Update() override {
    phase += bs::Time::DeltaTime();
    transform().SetLocalRotation(phase * 30.0f);
  }
  void OnTick() { ++heard; }
  void OnScore(int s) { score += s; }

  // Ends now and then and starts afresh, so coroutine frames are recycled.
  bs::Routine Pulse() {
    for (int i = 0; i < 5; ++i) {
      co_await bs::Wait::Seconds(bs::Random::Range(0.05f, 0.3f));
      co_await bs::Wait::NextFrame();
      co_await bs::Wait::Until([this] { return heard % 2 == 0; });
    }
    StartRoutine(Pulse());
  }
};

struct Broadcaster : bs::Component {
  int frame = 0;
  void Update() override {
    Ticker::onTick.Raise();
    if (++frame % 10 == 0) Ticker::onScore.Raise(frame);
  }
};

void FrameLoop(benchmark::State& state) {
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  for (int i = 0; i < 1000; ++i) {
    auto& parent = scene.CreateObject("group");
    parent.AddComponent<Ticker>();
    scene.CreateObject("child", &parent.transform());
  }
  scene.CreateObject("broadcaster").AddComponent<Broadcaster>();
  engine.RunFrames(300);  // warm: every vector at its working size

  std::uint64_t frames = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
