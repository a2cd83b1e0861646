// Cost of the board's clearing scan and of drawing a board (game side only: the recorder stores nothing).
#include <benchmark/benchmark.h>

#include "platform/testing/headless.h"
#include "play/grid.h"
#include "settings/settings.h"

namespace {

// Restores the two display settings the board reads, whatever a benchmark set.
class SettingsScope {
 public:
  SettingsScope(int glass, float fade) : glass_(pzSettings::Glass), fade_(pzSettings::FadeTime) {
    pzSettings::Glass = glass;
    pzSettings::FadeTime = fade;
  }
  ~SettingsScope() {
    pzSettings::Glass = glass_;
    pzSettings::FadeTime = fade_;
  }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  int glass_;
  float fade_;
};

void FillAll(pzGrid& board) {
  for (int32_t x = 0; x < board.GetWidth(); ++x) {
    for (int32_t y = 0; y < board.GetHeight(); ++y) board.FillGrid(x, y, 1);
  }
}

// The clearing scan on a completely filled 100 x 100 board (the worst case: every cell cleared).
void BM_UpdateGridFull100(benchmark::State& state) {
  const SettingsScope settings(1, 20.0f);
  pzGrid board;
  board.Init(100, 100);
  for (auto _ : state) {
    state.PauseTiming();
    FillAll(board);
    state.ResumeTiming();
    benchmark::DoNotOptimize(board.UpdateGrid());
  }
}
BENCHMARK(BM_UpdateGridFull100)->Unit(benchmark::kMicrosecond);

// A 100 x 100 board, glass on, every cell fading (three cell draws, an oval each, and a flash per cell).
void BM_RenderFading100Glass(benchmark::State& state) {
  platform::headless::Start(1000, 1000);
  platform::headless::Recorder().SetRecording(false);
  // A long fade, so that the cells stay negative for the whole run; refreshed should it ever end.
  const SettingsScope settings(1, 1e6f);
  pzGrid board;
  board.Init(100, 100);
  board.EraseRect(0, 0, 100, 100);
  pzGrid piece;
  piece.Init3by3Piece(26);
  for (auto _ : state) {
    if (board.GetGrid(0, 0) > -2) {
      state.PauseTiming();
      board.EraseRect(0, 0, 100, 100);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(board.Render(0, 0, 1000, 1000, &piece, 40, 40));
  }
  platform::headless::Recorder().SetRecording(true);
}
BENCHMARK(BM_RenderFading100Glass)->Unit(benchmark::kMicrosecond);

// The default 5 x 5 board as the game draws it: glass on, a few filled cells, a hovering piece.
void BM_RenderDefault5x5(benchmark::State& state) {
  platform::headless::Start(325, 500);
  platform::headless::Recorder().SetRecording(false);
  const SettingsScope settings(1, 20.0f);
  pzGrid board;
  board.Init(5, 5);
  board.FillGrid(0, 0, 1);
  board.FillGrid(2, 3, 1);
  board.FillGrid(4, 4, 1);
  pzGrid piece;
  piece.Init3by3Piece(0);
  for (auto _ : state) benchmark::DoNotOptimize(board.Render(10, 10, 305, 305, &piece, 1, 1));
  platform::headless::Recorder().SetRecording(true);
}
BENCHMARK(BM_RenderDefault5x5)->Unit(benchmark::kMicrosecond);

}  // namespace
