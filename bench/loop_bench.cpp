// The frame loop on the real renderer, offscreen, beside a bare SDL loop paced the same way: frame rate,
// lateness against the pacing timeline and CPU time.
//
// Each benchmark runs one pass of 600 frames (after a short warm-up) and reports counters:
//   fps                 frames per second over the measured frames (the target is 60)
//   late_p50/p95/p99_us how long after its due time each frame had been shown, in microseconds
//   wake_p95_us         how long after its due time the pacing sleep returned (lateness less presenting)
//   cpu_us_per_frame    process CPU time (all threads, llvmpipe's included) per frame
//   cpu_pct_of_core     that CPU time as a share of one core
//   cpu_vs_bare         (frame loop only) its CPU time over the bare loop's, when both ran
//   cpu_vs_bare_finish  (frame loop only) the same against the bare loop that also waits for GL (finish:1)
//
// The bare loop runs twice: as the least a paced SDL program does (finish:0), and doing the same GL work as
// Flip (finish:1: flush and glFinish before the sleep). Offscreen, presenting a frame is a no-op on an EGL
// pbuffer and a cleared frame nobody reads is never drawn, so only finish:1 measures the same work there;
// on X11 presenting draws and copies the frame and the two bare loops cost about the same.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/app.h"
#include "platform/backend.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/sdl/renderer.h"
#include "platform/testing/reset.h"
#include "state/state.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kFrames = 600;
constexpr int kWidth = 325;
constexpr int kHeight = 500;

int64_t Nanoseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}
int64_t MonotonicNs() { return Nanoseconds(CLOCK_MONOTONIC); }
int64_t CpuNs() { return Nanoseconds(CLOCK_PROCESS_CPUTIME_ID); }

// Collects per-frame lateness and the time and CPU spent over the measured frames.
class FrameStats {
 public:
  // Called after each frame has been shown; `due` is the time the pacing timeline set for it, `woke` the
  // time the pacing sleep returned.
  void FrameShown(int frame, int64_t due, int64_t woke) {
    const int64_t now = MonotonicNs();
    if (frame == kWarmUpFrames - 1) {
      startNs_ = now;
      startCpuNs_ = CpuNs();
    }
    if (frame >= kWarmUpFrames) {
      lateness_.push_back(now - due);
      wakeLateness_.push_back(woke - due);
    }
    endNs_ = now;
  }

  void Report(benchmark::State& state) {
    endCpuNs_ = CpuNs();
    const double seconds = static_cast<double>(endNs_ - startNs_) / 1e9;
    const double frames = static_cast<double>(lateness_.size());
    std::sort(lateness_.begin(), lateness_.end());
    std::sort(wakeLateness_.begin(), wakeLateness_.end());
    const auto percentileUs = [](const std::vector<int64_t>& sorted, double p) {
      const auto i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
      return static_cast<double>(sorted[i]) / 1e3;
    };
    state.counters["fps"] = frames / seconds;
    state.counters["late_p50_us"] = percentileUs(lateness_, 0.50);
    state.counters["late_p95_us"] = percentileUs(lateness_, 0.95);
    state.counters["late_p99_us"] = percentileUs(lateness_, 0.99);
    state.counters["wake_p95_us"] = percentileUs(wakeLateness_, 0.95);
    state.counters["cpu_us_per_frame"] = CpuPerFrameUs();
    state.counters["cpu_pct_of_core"] = 100.0 * static_cast<double>(endCpuNs_ - startCpuNs_) / 1e9 / seconds;
  }

  double CpuPerFrameUs() const {
    return static_cast<double>(endCpuNs_ - startCpuNs_) / 1e3 / static_cast<double>(lateness_.size());
  }

 private:
  std::vector<int64_t> lateness_;
  std::vector<int64_t> wakeLateness_;
  int64_t startNs_ = 0;
  int64_t endNs_ = 0;
  int64_t startCpuNs_ = 0;
  int64_t endCpuNs_ = 0;
};

// The bare loops' CPU time per frame (without and with waiting for GL), for comparison, once they have run.
double bareCpuUsPerFrame[2] = {0, 0};

// Runs SDL and OpenGL offscreen unless the caller chose a video driver.
void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// The game's frame loop with an empty state: the close check, then run, Cls, render, Flip(-1).
void BM_FrameLoop(benchmark::State& state) {
  UseOffscreenVideo();
  for (auto _ : state) {
    platform::ResetForTesting();
    platform::UseWindowSystem(platform::MakeSdlWindowSystem());
    AppTitle("Tessaly");
    if (Graphics(kWidth, kHeight, 0, 60, 0) == 0) {
      state.SkipWithError(GraphicsError().c_str());
      return;
    }
    SetClsColor(255, 255, 255);
    pzState::CurrentState.reset();
    const app::StateFactory noState = [] { return std::shared_ptr<pzState>(); };

    // Flip notes each frame's due time and when its drawing was done.
    FrameStats stats;
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
      AppTerminate();
      app::FramePass(noState);
      const platform::FrameTimes& t = platform::LastFrameTimes();
      stats.FrameShown(frame, t.dueNs, t.wokeNs);
    }
    stats.Report(state);
    if (bareCpuUsPerFrame[0] > 0)
      state.counters["cpu_vs_bare"] = stats.CpuPerFrameUs() / bareCpuUsPerFrame[0];
    if (bareCpuUsPerFrame[1] > 0) {
      state.counters["cpu_vs_bare_finish"] = stats.CpuPerFrameUs() / bareCpuUsPerFrame[1];
    }
    platform::ResetForTesting();
  }
}

// SDL's video subsystem for the bare loop, released with it.
struct VideoSubsystem {
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  VideoSubsystem() = default;
  ~VideoSubsystem() {
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// The least a paced SDL program does: drain events, clear, (with finish:1 wait for GL,) sleep to the due
// time, present.
void BM_BareSdlLoop(benchmark::State& state) {
  UseOffscreenVideo();
  const bool finish = state.range(0) != 0;
  for (auto _ : state) {
    const VideoSubsystem video;
    if (!video.started) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    const std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN));
    const platform::SdlRendererHandle handle(
        window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED) : nullptr);
    if (!handle) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_Renderer* const renderer = handle.get();
    void (*glFinish)() = nullptr;
    if (void* const finishFn = SDL_GL_GetProcAddress("glFinish"))
      glFinish = reinterpret_cast<void (*)()>(finishFn);

    platform::FramePacer timeline;
    FrameStats stats;
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) {
      }
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      SDL_RenderClear(renderer);
      if (finish && glFinish != nullptr) {
        SDL_RenderFlush(renderer);
        glFinish();
      }
      const int64_t now = MonotonicNs();
      if (!timeline.Started()) timeline.Start(now);
      int64_t woke = now;
      if (now < timeline.Target()) {
        const timespec due{static_cast<time_t>(timeline.Target() / 1'000'000'000),
                           static_cast<long>(timeline.Target() % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
        }
        woke = MonotonicNs();
      }
      SDL_RenderPresent(renderer);
      stats.FrameShown(frame, timeline.Target(), woke);
      timeline.Advance(now);
    }
    stats.Report(state);
    bareCpuUsPerFrame[finish ? 1 : 0] = stats.CpuPerFrameUs();
  }
}

// The bare loops first, so that the frame loop can compare its CPU time with theirs.
BENCHMARK(BM_BareSdlLoop)
    ->ArgName("finish")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FrameLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
