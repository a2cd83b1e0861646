// libFuzzer target: any bytes as a replay's move list, hand-edited or hostile, through the moves' reader and
// the replay's check against the rules.
//
// Checked for every input, besides the sanitizers' own checks:
// - a text that is refused gets one line: not empty, printable, no line break;
// - a text that reads is the very text the moves are written as (the reader takes one form only), and reads
//   back to the same moves;
// - a replay of those moves on a fixed deal is either made or refused with one such line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menu/replay_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/move_list.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "moves_fuzz: property broken: %s\n", what);
  std::abort();
}

void CheckRefusal(const std::string& why) {
  Check(!why.empty(), "a refused replay says why");
  Check(why.size() <= 80, "the reason is one short line");
  for (const char c : why) Check(c >= ' ' && c <= '~', "the reason is printable, on one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    platform::headless::Start(pzGame::GetWidthForHeight(500), 500);
    return true;
  }();
  (void)started;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto moves = ReadMoveList(text, why);
  if (!moves) {
    CheckRefusal(why);
    return 0;
  }
  Check(why.empty(), "a move list that reads has no refusal");
  Check(MoveListText(*moves) == text, "a move list that reads is written back as it was");
  std::string again;
  Check(ReadMoveList(MoveListText(*moves), again) == moves, "the text written reads back to the same moves");
  // A small deal, so that long lists end it soon: Custom 4 x 4, 12 moves, 2 skips.
  const TGameSetup setup{GameMode::Custom, 4, 4, 12, 2, 25000, 77};
  if (moves->size() <= 64) {
    const auto replay = pzReplayState::Make(setup, "", *moves, 0, why);
    if (!replay) CheckRefusal(why);
  }
  return 0;
}
