// Work that grows with what outside input holds must grow no faster than it:
// a replay's actions parsed, and the headless sound backend asked after each
// of many voices every frame. Both report their complexity, which is to be
// linear in N.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/ReplayScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudioBackend.h"

namespace {

void ParseReplay(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::string text = R"({"actions": [)";
  for (int i = 0; i < n; ++i)
    text += (i ? "," : "") + std::string(R"({"at": )") + std::to_string(i % 80000) +
            R"(, "shoot": {"x": 1.5, "y": -2}, "hold": 0.3})";
  text += "]}";
  for (auto _ : state) {
    std::string error;
    auto script = bs::ReplayScript::Parse(text, "bench", error);
    benchmark::DoNotOptimize(script);
  }
  state.SetComplexityN(n);
}
BENCHMARK(ParseReplay)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// Every source asks whether its voice still plays, every frame.
void SilentVoicesFrame(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  bs::SilentAudioBackend backend;
  bs::AudioClip clip("bench", "bench.wav", 1.0, 44100, 1);
  std::vector<bs::VoiceId> voices;
  for (int i = 0; i < n; ++i) voices.push_back(backend.Play(clip, 1, true, false));
  for (auto _ : state) {
    int playing = 0;
    for (bs::VoiceId v : voices) playing += backend.IsPlaying(v);
    backend.Update();
    benchmark::DoNotOptimize(playing);
  }
  state.SetComplexityN(n);
}
BENCHMARK(SilentVoicesFrame)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
