// pzMoveRecorder: the listener that writes down the moves of the game in play from its events, so that a
// finished game can be watched again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midend/game_listener.h"
#include "play/game_setup.h"
#include "play/move_list.h"

// A finished game as a replay needs it: how it was dealt, its moves and the score they gave.
struct TWatchableGame {
  TGameSetup setup;
  std::string code;
  // The title it was played under ("Daily deal").
  std::string title;
  std::vector<TReplayMove> moves;
  int32_t score = 0;
};

class pzMoveRecorder : public pzGameListener {
 public:
  // The program's one recorder, which the application adds to the owner's listeners.
  static const std::shared_ptr<pzMoveRecorder>& Instance();

  void OnGameBegun(const pzGame& game, TDeal deal, bool continued) override;
  // Placements and skips are written down with the time they took.
  void OnGameEvent(const pzGame& game, const TGameEvent& event) override;
  // The end makes the game the last finished one, when all its moves were seen and it has a code.
  void OnGameRecorded(const pzGame& game, const TGameRecord& record) override;

  // The moves of the game in play so far.
  const std::vector<TReplayMove>& Moves() const { return moves_; }
  // The last game that ended in play with every move seen; none before the first.
  const std::optional<TWatchableGame>& LastFinished() const { return last_; }

 private:
  std::vector<TReplayMove> moves_;
  // False for a game continued from game.ini: its moves before were made in another run.
  bool whole_ = false;
  std::optional<TWatchableGame> last_;
};
