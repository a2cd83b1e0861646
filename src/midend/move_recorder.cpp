// pzMoveRecorder: the moves of the game in play, written down from its placement and skip events.
#include "midend/move_recorder.h"

#include <algorithm>

#include "play/game.h"

const std::shared_ptr<pzMoveRecorder>& pzMoveRecorder::Instance() {
  static const auto recorder = std::make_shared<pzMoveRecorder>();
  return recorder;
}

void pzMoveRecorder::OnGameBegun(const pzGame& /*game*/, TDeal /*deal*/, bool continued) {
  moves_.clear();
  whole_ = !continued;
}

void pzMoveRecorder::OnGameEvent(const pzGame& /*game*/, const TGameEvent& event) {
  if (event.kind == GameEventKind::kPlaced) {
    moves_.push_back({false, event.x, event.y, SkipCause::kPlayer, std::max(event.elapsed, 0)});
  } else if (event.kind == GameEventKind::kSkipped) {
    moves_.push_back({true, 0, 0, event.cause, std::max(event.elapsed, 0)});
  }
}

void pzMoveRecorder::OnGameRecorded(const pzGame& game, const TGameRecord& record) {
  if (!whole_ || record.code.empty()) return;
  last_ = TWatchableGame{record.setup, record.code, game._Title, moves_, record.score};
}
