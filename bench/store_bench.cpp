// How long a kept move takes to reach the disk once asked for: the writer's whole save of game.ini (a new
// file written, flushed and swapped in under the directory lock). A process killed with SIGKILL loses the
// saves asked for within that long before the kill; a frame never waits for it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/store.h"

namespace {

void BM_KeptMoveReachesTheDisk(benchmark::State& state) {
  const auto previous = std::filesystem::current_path();
  std::string dir = (std::filesystem::temp_directory_path() / "tessaly-store-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::filesystem::current_path(dir);
  pzStore::Read("game.ini");
  pzStore::StartWriter();
  int move = 0;
  for (auto _ : state) {
    pzStore::Put("game.ini", "Game", "Moves left", std::to_string(++move));
    pzStore::Flush();
  }
  pzStore::StopWriter();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeptMoveReachesTheDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
