// Cost of one game frame (Run then Render) on the recording renderer: the default board and a large fading
// one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "state/state.h"

namespace {

// A Custom game of the given board size in a headless 325 x 500 window, the pointer over the board.
std::shared_ptr<pzGame> StartCustomGame(int32_t columns, int32_t rows, int glass, float fade) {
  pzSettings::ResetToDefaults();
  pzSettings::Glass = glass;
  pzSettings::FadeTime = fade;
  pzSettings::GameWidth = columns;
  pzSettings::GameHeight = rows;
  pzSettings::Moves = -1;
  pzSettings::Skips = -1;
  pzSettings::Seed = 1;
  platform::headless::Start(325, 500);
  auto game = MakeGame(GameMode::Custom);
  pzState::CurrentState = game;
  platform::headless::MoveMouse(160, 290);
  return game;
}

// One frame as the loop makes it, without the pacing. With recording on, the recorder is emptied every frame
// (inside the timing: it is part of what recording costs) so that it does not grow.
void GameFrame(benchmark::State& state, bool recording) {
  auto& recorder = platform::headless::Recorder();
  recorder.SetRecording(true);
  pzState::RunCurrent();
  pzState::RenderCurrent();
  state.counters["primitives"] = static_cast<double>(recorder.Commands().size());
  recorder.Reset();
  recorder.SetRecording(recording);
  for (auto _ : state) {
    pzState::RunCurrent();
    pzState::RenderCurrent();
    recorder.Reset();
  }
  pzState::CurrentState.reset();
}

// The default 5 x 5 game with glass on and nothing fading.
void BM_GameFrameDefault(benchmark::State& state) {
  StartCustomGame(5, 5, 1, 20.0f);
  GameFrame(state, state.range(0) != 0);
}
BENCHMARK(BM_GameFrameDefault)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A 100 x 100 game with glass on and every cell fading for the whole run (a fade far longer than the run).
void BM_GameFrameFading100Glass(benchmark::State& state) {
  const auto game = StartCustomGame(100, 100, 1, 1e9f);
  game->_MainGrid->EraseRect(0, 0, 100, 100);
  GameFrame(state, state.range(0) != 0);
}
BENCHMARK(BM_GameFrameFading100Glass)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
