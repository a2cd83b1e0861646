// Par: the search over today's deals of a month (35 pieces on 5 x 5 each), the time a deal on one core and
// the boards it makes a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

}  // namespace
