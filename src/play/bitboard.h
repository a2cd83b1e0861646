// TBitRules: the board of at most 8 x 8 cells as one 64-bit word, with placement, refusal, clearing and
// points exactly as the board grid has them, for a search that plays many boards a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "play/game_events.h"

// A board as bits: cell (x, y) is bit y * 8 + x, set when the cell is filled. A fading cell is not filled (a
// piece may be placed on it and no rectangle counts it), so it is a clear bit.
using BitBoard = uint64_t;

class TBitRules {
 public:
  static constexpr int32_t kMaxSide = 8;
  // Pieces in the set (the board grid's table, in its order).
  static constexpr int32_t kPieces = 35;

  // One placement of a piece whose cells are all on the board: the cells it fills, its centre cell, and the
  // rectangles it may complete (those holding one of its cells), as a range of Candidates().
  struct TMove {
    BitBoard cells = 0;
    int8_t x = 0;
    int8_t y = 0;
    uint16_t firstRect = 0;
    uint16_t rectCount = 0;
  };
  // A rectangle that clears: its cells and where it is.
  struct TRect {
    BitBoard cells = 0;
    TClearedRect where;
  };

  // The rules for a board of width x height cells, each 1 to 8.
  TBitRules(int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  static constexpr BitBoard Bit(int32_t x, int32_t y) { return BitBoard{1} << (y * 8 + x); }

  // Places the piece with its box cell (0, 0) on cell (x, y), as the board grid does: 0 placed, 1 a cell off
  // the board, 2 a cell on a filled one (the first failing cell, columns outer); unchanged unless 0.
  int32_t Add(BitBoard& board, int32_t piece, int32_t x, int32_t y) const;
  // Clears every filled rectangle as the board grid does (rows outer, columns inner, 3x3, 3x2, 2x3, 2x2 at
  // each top-left, cleared cells no longer counting) and returns their points; writes up to capacity of the
  // rectangles into cleared, in the order found, and how many there were into count.
  int32_t Clear(BitBoard& board, TClearedRect* cleared, int32_t capacity, int32_t& count) const;

  // Every placement of the piece with all its cells on the board, centres in rows, then columns.
  const std::vector<TMove>& Moves(int32_t piece) const { return moves_[static_cast<std::size_t>(piece)]; }
  // Plays the move on a board that holds no filled rectangle (every board play leaves) when it fits: true,
  // with its points; false when a cell is taken. Clears as Clear does: a rectangle holding none of the
  // piece's cells was not filled before, and clearing only empties cells.
  bool Play(BitBoard& board, const TMove& move, int32_t& points) const {
    if ((board & move.cells) != 0) return false;
    BitBoard next = board | move.cells;
    int32_t scored = 0;
    for (uint16_t i = move.firstRect, end = move.firstRect + move.rectCount; i < end; ++i) {
      const TRect& rect = candidates_[i];
      if ((next & rect.cells) == rect.cells) {
        next &= ~rect.cells;
        scored += rect.where.points;
      }
    }
    board = next;
    points = scored;
    return true;
  }

 private:
  int32_t width_;
  int32_t height_;
  // Every rectangle on the board in the order the clearing tries them.
  std::vector<TRect> rects_;
  std::vector<std::vector<TMove>> moves_;
  std::vector<TRect> candidates_;
};
