// Par: the search over today's deals of a month (35 pieces on 5 x 5 each), the time a deal on one core and
// the boards it makes a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "play/bitboard.h"
#include "play/daily.h"
#include "play/par_search.h"

namespace {

void BM_ParDailyMonth(benchmark::State& state) {
  std::vector<TParDeal> deals;
  for (int32_t day = 1; day <= 31; ++day) deals.push_back(*ParDealOf(DailySetup({2027, 1, day})));
  int64_t boards = 0;
  int64_t searched = 0;
  size_t next = 0;
  for (auto _ : state) {
    const auto par = FindPar(deals[next]);
    benchmark::DoNotOptimize(par);
    boards += par->boards;
    ++searched;
    next = (next + 1) % deals.size();
  }
  state.counters["boards_per_s"] =
      benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
  state.counters["deals"] = static_cast<double>(searched);
}
// Each iteration is one deal; a whole month is searched at least once.
BENCHMARK(BM_ParDailyMonth)->Iterations(31)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the search: the compact board's own step, every placement of a piece tried on boards that play
// reaches (a month of deals played by their par games), with nothing kept or merged.
void BM_CompactBoardStep(benchmark::State& state) {
  const TBitRules rules(5, 5);
  std::vector<std::pair<BitBoard, int32_t>> boards;  // a board and the piece to place on it
  for (int32_t day = 1; day <= 31; ++day) {
    const TParDeal deal = *ParDealOf(DailySetup({2027, 1, day}));
    const TParResult par = *FindPar(deal, nullptr, 64);
    BitBoard board = 0;
    for (size_t m = 0; m < par.moves.size() && m < deal.pieces.size(); ++m) {
      boards.emplace_back(board, deal.pieces[m]);
      if (par.moves[m].skip) continue;
      rules.Add(board, deal.pieces[m], par.moves[m].x - 1, par.moves[m].y - 1);
      int32_t count = 0;
      rules.Clear(board, nullptr, 0, count);
    }
  }
  int64_t made = 0;
  for (auto _ : state) {
    for (const auto& [start, piece] : boards) {
      for (const TBitRules::TMove& move : rules.Moves(piece)) {
        BitBoard board = start;
        int32_t points = 0;
        if (rules.Play(board, move, points)) ++made;
        benchmark::DoNotOptimize(board);
        benchmark::DoNotOptimize(points);
      }
    }
  }
  state.counters["boards_per_s"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompactBoardStep)->Unit(benchmark::kMicrosecond);

}  // namespace
