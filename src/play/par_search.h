// Par: the best score a search finds for a deal whose every piece is known from its start, and the game
// that reaches it, played on the compact board.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "play/game_setup.h"

// A deal as the search plays it: the board, the pieces in the order they come, and the skips allowed.
struct TParDeal {
  int32_t width = 5;
  int32_t height = 5;
  std::vector<int32_t> pieces;
  // Skips the player has; -1: no limit.
  int32_t skips = -1;
};

// The deal of a setup whose pieces are all known when it begins: Standard (today's deal too), and Custom
// with a move limit on a board of at most 8 x 8 (the shuffled set, then the pieces drawn after it). None for
// any other (no move limit, two players, a seed of 0, a larger board). Reads the program's generator and
// puts its state back, so that it may be asked at any time on the thread that deals.
std::optional<TParDeal> ParDealOf(const TGameSetup& setup);

// One move of a found game: the cell the piece is centred on, or a skip.
struct TParMove {
  int32_t x = -1;
  int32_t y = -1;
  bool skip = false;
  friend bool operator==(const TParMove&, const TParMove&) = default;
};

struct TParResult {
  // The best score found and a game that reaches it, move by move (it may end early, with a skip that has
  // no skips left).
  int32_t score = 0;
  std::vector<TParMove> moves;
  // Boards the search made (placements and skips tried that fit).
  int64_t boards = 0;
};

// Boards the search keeps at each move (its width): kParWidthByMoves over the square of the deal's moves,
// within a least and a most. A longer deal keeps fewer boards a move, so that its time and memory stay those
// of a short one: a 35-piece deal keeps 12000 boards a move (a few MiB), one of 12 pieces 102000, one of
// 100000 moves (the longest a code holds) 8, in about 3 MiB.
inline constexpr int64_t kParWidthByMoves = 14700000;
inline constexpr int64_t kParLeastWidth = 8;
inline constexpr int64_t kParMostWidth = 150000;

// Par: a search of the deal that keeps the most promising boards of each move (width boards, or as many as
// kParWidthByMoves gives) and merges boards that are the same. None when stop was set before it finished; it
// looks at stop between boards.
std::optional<TParResult> FindPar(const TParDeal& deal, const std::atomic<bool>* stop = nullptr,
                                  int64_t width = 0);
// The true best score of a short deal, by the same search keeping every board: for judging par.
TParResult ExhaustiveBest(const TParDeal& deal);
