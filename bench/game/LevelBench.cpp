// The game as players meet it, on the heaviest level played by its stored
// solution:
// - LevelFrame/<level>/<width>x<height>: one whole frame (input, routines,
//   physics, drawing with the software renderer, UI), its p50, p99 and
//   slowest in milliseconds (and its p99 in CPU time, for a shared
//   machine), and the heap allocations it makes, SDL's
//   included (goals: p99 3 ms at 540x960, 8 ms at 1080x1920, win-panel
//   frames included; no allocations);
// - Simulate/<level>: headless game seconds per wall second (goal: 3,000);
// - ColdStart/<width>x<height>: a new process to the first drawn frame of
//   Level 1 on a data folder that has been played on before (its raster
//   cache filled, as at a player's every start but the first), and that
//   process's peak resident memory (goals: 50 ms at 540x960, 70 ms at
//   1080x1920, 48 MiB); first_start_ms is the start on a new data folder.
// The level is kLevel below: switch it when a heavier level comes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "common/AllocationCounter.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/ReplayInput.h"
#include "platform/app/ReplayScript.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Analytics.h"

extern char** environ;

namespace {

// The heaviest level (most bodies and sprites) and its stored solution, from
// tests/fixtures/replays; `seconds` of play see it won.
struct HeaviestLevel {
  const char* scene;
  const char* solution;
  double seconds;
};
constexpr HeaviestLevel kLevel{"Level 32", "level32-chain", 12.5};

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kTimedPlays = 3;  // LevelFrame times every frame of whole plays but the first of each

// Keeps the game's log lines off the benchmark's table.
struct QuietLog {
  int id = bs::Log::AddSink([](bs::LogLevel, std::string_view) {}, true);
  ~QuietLog() { bs::Log::RemoveSink(id); }
};

// The game set up as the program does, on empty saves of its own, playing
// the level's solution from the start, over and over.
class Game {
 public:
  Game(bool draw, int width, int height) {
    KX::RegisterGameComponents();
    bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
    commandLine_.headless = true;
    commandLine_.scene = kLevel.scene;
    commandLine_.drawEveryFrame = draw;
    commandLine_.viewWidth = width;
    commandLine_.viewHeight = height;
    // As the program does without a report: analytics lines go to the file only.
    if (bs::LocalAnalytics* local = bs::Analytics::Local()) local->SetKeepLines(false);
    std::string error;
    auto script =
        bs::ReplayScript::Load(std::string(BANKSHOT_TEST_FIXTURES) + "/replays/" + kLevel.solution + ".json", error);
    if (!script || !data_.UseScratch()) return;
    script_ = std::move(*script);
    runtime_ = std::make_unique<bs::Runtime>(commandLine_);
    if (!runtime_->ok() || !runtime_->LoadFirstScene()) runtime_.reset();
    if (runtime_) input_.emplace(script_, kFrameTime);
  }
  ~Game() {
    if (runtime_) runtime_->Quit();
  }

  bool ok() const { return runtime_ != nullptr; }
  static int FramesPerPlay() { return static_cast<int>(kLevel.seconds / kFrameTime); }

  // One frame of the play; false once the play is over.
  bool Frame() {
    input_->Feed(++frame_);
    runtime_->engine().RunFrame(kFrameTime);
    return frame_ < FramesPerPlay();
  }
  // The level afresh, and its first frame (that starts what the scene holds).
  void Restart() {
    runtime_->engine().scenes().LoadNow(kLevel.scene);
    input_.emplace(script_, kFrameTime);
    frame_ = 0;
    Frame();
  }

 private:
  QuietLog quiet_;
  bs::DataFolder data_;
  bs::CommandLine commandLine_;
  bs::ReplayScript script_;
  std::unique_ptr<bs::Runtime> runtime_;
  std::optional<bs::ReplayInput> input_;
  std::int64_t frame_ = 0;
};

double ThreadCpuMillis() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void LevelFrame(benchmark::State& state, int width, int height) {
  Game game(true, width, height);
  if (!game.ok()) {
    state.SkipWithError("the game cannot start");
    return;
  }
  while (game.Frame()) {
  }  // warm: one whole play, every texture made
  game.Restart();

  std::uint64_t frames = 0, allocations = 0, allocatingFrames = 0;
  // Frame times, for the slow frames a mean hides (a panel over the level):
  // on the wall clock, and on this thread's CPU clock, which other
  // programs on a shared machine do not stretch.
  std::vector<double> millis, cpuMillis;
  millis.reserve(static_cast<std::size_t>(state.max_iterations));
  cpuMillis.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    const double cpuStart = ThreadCpuMillis();
    const auto start = std::chrono::steady_clock::now();
    const bool more = game.Frame();
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpuMillis.push_back(ThreadCpuMillis() - cpuStart);
    const std::uint64_t made = bench::AllocationCount() - before;
    allocations += made;
    allocatingFrames += made > 0 ? 1 : 0;
    ++frames;
    if (!more) {
      state.PauseTiming();
      game.Restart();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  // The frames that allocate at all: a steady frame should not; the win's
  // save and a text shown for the first time do.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / static_cast<double>(frames);
  for (auto* times : {&millis, &cpuMillis}) std::sort(times->begin(), times->end());
  auto at = [](const std::vector<double>& sorted, double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
  };
  state.counters["p50_ms"] = at(millis, 0.5);
  state.counters["p99_ms"] = at(millis, 0.99);
  state.counters["max_ms"] = millis.back();
  state.counters["p99_cpu_ms"] = at(cpuMillis, 0.99);
}

void Simulate(benchmark::State& state) {
  Game game(false, 540, 960);
  if (!game.ok()) {
    state.SkipWithError("the game cannot start");
    return;
  }
  while (game.Frame()) {
  }
  std::uint64_t frames = 0;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Restart();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMillis();
    while (game.Frame()) ++frames;
    ++frames;
    cpu += (ThreadCpuMillis() - cpuStart) / 1000.0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["realtime_factor"] = static_cast<double>(frames) * kFrameTime / wall;
  // On one core's own time, which a shared machine does not stretch.
  state.counters["realtime_factor_cpu"] = static_cast<double>(frames) * kFrameTime / cpu;
  state.counters["frames"] = static_cast<double>(frames);
}

// ---- Cold start ----

constexpr const char* kColdStartChild = "--cold-start-child";

// This process's peak resident memory in KiB (since its start: a spawned
// child's own figure, whereas the parent's peak would show in its rusage).
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The child: the game as the program builds it at that size on the data
// folder `dir`, Level 1 loaded, its first frame run and drawn; then it says
// so on `fd`, ends the game, and sends its peak resident memory.
int RunColdStartChild(int fd, int width, int height, const char* dir) {
  {
    KX::RegisterGameComponents();
    bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
    bs::CommandLine commandLine;
    commandLine.headless = true;
    commandLine.scene = "Level 1";
    commandLine.drawEveryFrame = true;
    commandLine.viewWidth = width;
    commandLine.viewHeight = height;
    QuietLog quiet;
    bs::Paths::SetDataDir(dir);
    bs::DataFolder data;
    if (!data.Claim(true)) return 1;
    bs::RasterCache::SetFolder(bs::Paths::DataDir() / "cache");
    bs::Runtime runtime(commandLine);
    if (!runtime.ok() || !runtime.LoadFirstScene()) return 1;
    runtime.engine().RunFrame(kFrameTime);
    if (!runtime.render() || runtime.render()->framesDrawn() != 1) return 1;
    char done = 1;
    if (::write(fd, &done, 1) != 1) return 1;
    runtime.Quit();
  }
  long peak = PeakResidentKiB();
  return ::write(fd, &peak, sizeof peak) == sizeof peak ? 0 : 1;
}

void ColdStart(benchmark::State& state, int width, int height) {
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    state.SkipWithError("cannot find this program");
    return;
  }
  self[n] = 0;
  std::string error;
  auto dir = bs::Paths::MakeScratchDir("bankshot-bench-start", error);
  if (!dir) {
    state.SkipWithError(error.c_str());
    return;
  }
  // One start to the first frame: its time in seconds and peak memory in KiB, or nothing.
  auto start = [&]() -> std::optional<std::pair<double, long>> {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    std::string fd = std::to_string(fds[1]), w = std::to_string(width), h = std::to_string(height), d = dir->string();
    char* argv[] = {self, const_cast<char*>(kColdStartChild), fd.data(), w.data(), h.data(), d.data(), nullptr};
    auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return std::nullopt;
    }
    ::close(fds[1]);
    char done = 0;
    bool drawn = ::read(fds[0], &done, 1) == 1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    long peak = 0;
    bool told = drawn && ::read(fds[0], &peak, sizeof peak) == sizeof peak;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return std::pair{seconds, peak};
  };
  auto first = start();
  long peakKiB = first ? first->second : 0;
  for (auto _ : state) {
    auto started = first ? start() : std::nullopt;
    if (!started) {
      state.SkipWithError("the game did not reach its first frame");
      break;
    }
    state.SetIterationTime(started->first);
    peakKiB = std::max(peakKiB, started->second);
  }
  std::error_code ec;
  std::filesystem::remove_all(*dir, ec);
  if (!first) return;
  state.counters["first_start_ms"] = first->first * 1000.0;
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  // The game saves on a win, syncing every file to the disk: a machine's
  // disk is not the game, so the saves go to memory where there is a place
  // for it (TMPDIR=/tmp puts them back on the disk).
  if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  if (argc == 6 && std::strcmp(argv[1], kColdStartChild) == 0)
    return RunColdStartChild(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  const std::string level = kLevel.scene;
  constexpr std::pair<int, int> kSizes[] = {{540, 960}, {1080, 1920}};
  auto sizeName = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  for (auto [w, h] : kSizes)
    benchmark::RegisterBenchmark(("LevelFrame/" + level + "/" + sizeName(w, h)).c_str(),
                                 [w, h](benchmark::State& s) { LevelFrame(s, w, h); })
        ->Iterations(kTimedPlays * (Game::FramesPerPlay() - 1))
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Simulate/" + level).c_str(), Simulate)->Unit(benchmark::kMillisecond);
  for (auto [w, h] : kSizes)
    benchmark::RegisterBenchmark(("ColdStart/" + sizeName(w, h)).c_str(),
                                 [w, h](benchmark::State& s) { ColdStart(s, w, h); })
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
