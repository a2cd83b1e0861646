// TBitRules: the tables of placements and rectangles for one board size, and placement and clearing on them.
#include "play/bitboard.h"

#include <algorithm>
#include <cstdint>

#include "play/grid.h"

namespace {

// The rectangle sizes the clearing tries at each top-left cell, in its order, with their points.
struct TSize {
  int32_t w, h, points;
};
// Larger rectangles come first so that they win the cells they share: a filled 3 x 3 scores 30
// once, where trying 2 x 2 first would take 5 and break it up.
constexpr TSize kSizes[] = {{3, 3, 30}, {3, 2, 15}, {2, 3, 15}, {2, 2, 5}};

bool OnBoard(int32_t x, int32_t y, int32_t width, int32_t height) {
  return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace

// Rectangles are listed first, because each move then picks its candidates from them. The sides
// are clamped so that the last cell, (7, 7), is bit 63 and still fits the word.
TBitRules::TBitRules(int32_t width, int32_t height)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)) {
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      for (const TSize& size : kSizes) {
        if (x + size.w > width_ || y + size.h > height_) continue;
        TRect rect;
        rect.where = {x, y, size.w, size.h, size.points};
        for (int32_t i = 0; i < size.w; ++i) {
          for (int32_t j = 0; j < size.h; ++j) rect.cells |= Bit(x + i, y + j);
        }
        rects_.push_back(rect);
      }
    }
  }
  const auto& shapes = pzGrid::GetPieceArray();
  moves_.resize(shapes.size());
  for (size_t piece = 0; piece < shapes.size(); ++piece) {
    for (int32_t cy = 0; cy < height_; ++cy) {
      for (int32_t cx = 0; cx < width_; ++cx) {
        TMove move;
        move.x = static_cast<int8_t>(cx);
        move.y = static_cast<int8_t>(cy);
        bool fits = true;
        for (int32_t j = 0; j < 3; ++j) {
          for (int32_t i = 0; i < 3; ++i) {
            if (shapes[piece][static_cast<size_t>(j)][static_cast<size_t>(i)] != 1) continue;
            // Box cell (1, 1) lands on (cx, cy), so a centre at cx = 0 still fits when the shape's
            // left column is empty.
            const int32_t x = cx - 1 + i;
            const int32_t y = cy - 1 + j;
            // Tested before Bit is called: x = 8 in row 0 would give bit 8, which is cell (0, 1).
            if (!OnBoard(x, y, width_, height_))
              fits = false;
            else
              move.cells |= Bit(x, y);
          }
        }
        if (!fits) continue;
        move.firstRect = static_cast<uint16_t>(candidates_.size());
        // Walking rects_ in order keeps each move's range in clearing order, which Play needs to
        // score as Clear does.
        for (const TRect& rect : rects_) {
          if ((rect.cells & move.cells) != 0) candidates_.push_back(rect);
        }
        move.rectCount = static_cast<uint16_t>(candidates_.size() - move.firstRect);
        moves_[piece].push_back(move);
      }
    }
  }
}

int32_t TBitRules::Add(BitBoard& board, int32_t piece, int32_t x, int32_t y) const {
  const auto& shapes = pzGrid::GetPieceArray();
  if (piece < 0 || static_cast<size_t>(piece) >= shapes.size()) return 0;  // an empty piece covers nothing
  const auto& shape = shapes[static_cast<size_t>(piece)];
  BitBoard cells = 0;
  // Columns outer, as the board grid tests them, so that the first failure is the same cell.
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      if (shape[static_cast<size_t>(j)][static_cast<size_t>(i)] != 1) continue;
      // Summed in 64 bits so that an x or y near the int32_t limit cannot overflow before the
      // range test.
      const int64_t cx = int64_t{x} + i;
      const int64_t cy = int64_t{y} + j;
      if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return 1;
      const BitBoard bit = Bit(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
      if ((board & bit) != 0) return 2;
      cells |= bit;
    }
  }
  // Written only once every cell has passed, so a refusal leaves the board as it was.
  board |= cells;
  return 0;
}

int32_t TBitRules::Clear(BitBoard& board, TClearedRect* cleared, int32_t capacity, int32_t& count) const {
  int32_t points = 0;
  count = 0;
  // One pass is enough: clearing only empties cells, so a rectangle already passed over cannot
  // become filled later.
  for (const TRect& rect : rects_) {
    if ((board & rect.cells) != rect.cells) continue;
    // Later rectangles see these cells as empty. A lone filled 4 x 2 block gives 15 for its left 3
    // x 2, and the two cells left over score nothing.
    board &= ~rect.cells;
    points += rect.where.points;
    if (cleared != nullptr && count < capacity) cleared[count] = rect.where;
    // Counts past capacity too, so count may exceed the number of entries written.
    ++count;
  }
  return points;
}
