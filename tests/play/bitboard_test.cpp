// The compact board against the board grid: every piece at every cell of random boards with fading cells
// places, refuses and clears the same cells for the same points.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "play/bitboard.h"
#include "play/grid.h"

namespace {

// The grid's filled cells as bits; fading cells are not filled.
BitBoard BitsOf(const pzGrid& grid) {
  BitBoard bits = 0;
  for (int32_t x = 0; x < grid.GetWidth(); ++x) {
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
      if (grid.GetGrid(x, y) == 1) bits |= TBitRules::Bit(x, y);
    }
  }
  return bits;
}

// A board of w x h: each cell filled with one chance in filled, else fading with one in three, else empty.
void Randomise(pzGrid& grid, std::mt19937& random, int32_t filled) {
  for (auto& column : grid._Grid) {
    for (int32_t& cell : column) {
      const auto roll = static_cast<int32_t>(random() % 100);
      cell = roll < filled ? 1 : roll % 3 == 0 ? -static_cast<int32_t>(1 + random() % 20) : 0;
    }
  }
}

TEST(BitBoard, PlacesRefusesAndClearsAsTheGridDoes) {
  std::mt19937 random(20270104);
  const pzGrid pieceSource;
  int64_t placed = 0, refusedOff = 0, refusedTaken = 0, clears[4] = {};
  for (int32_t round = 0; round < 300; ++round) {
    const int32_t w = 3 + round % 6;
    const int32_t h = 3 + (round / 6) % 6;
    const TBitRules rules(w, h);
    pzGrid board;
    board.Init(w, h);
    // Sparse boards clear little; full ones refuse most pieces, and some hold filled rectangles already.
    Randomise(board, random, 20 + round % 70);
    for (int32_t piece = 0; piece < TBitRules::kPieces; ++piece) {
      pzGrid shape;
      shape.Init3by3Piece(piece);
      // Every box corner that puts a cell on the board, and some that put none.
      for (int32_t x = -3; x <= w; ++x) {
        for (int32_t y = -3; y <= h; ++y) {
          pzGrid grid = board;
          BitBoard bits = BitsOf(board);
          const int32_t want = grid.AddGrid(shape, x, y);
          ASSERT_EQ(rules.Add(bits, piece, x, y), want) << "piece " << piece << " at " << x << "," << y;
          ASSERT_EQ(bits, BitsOf(grid));
          if (want != 0) {
            ++(want == 1 ? refusedOff : refusedTaken);
            continue;
          }
          ++placed;
          TClearedRect wantRects[64], gotRects[64];
          int32_t wantCount = 0, gotCount = 0;
          const int32_t points = grid.UpdateGrid(wantRects, 64, wantCount);
          ASSERT_EQ(rules.Clear(bits, gotRects, 64, gotCount), points);
          ASSERT_EQ(gotCount, wantCount);
          for (int32_t i = 0; i < wantCount; ++i) {
            ASSERT_EQ(gotRects[i], wantRects[i]);
            ++clears[wantRects[i].w == 3 ? (wantRects[i].h == 3 ? 0 : 1) : (wantRects[i].h == 3 ? 2 : 3)];
          }
          ASSERT_EQ(bits, BitsOf(grid));
        }
      }
    }
  }
  // The boards reached every case: both refusals and clears of every size.
  EXPECT_GT(placed, 1000);
  EXPECT_GT(refusedOff, 1000);
  EXPECT_GT(refusedTaken, 1000);
  for (const int64_t n : clears) EXPECT_GT(n, 100);
}

// The search's own step (only the rectangles holding a new cell are tried) against placing and clearing
// the whole board, on boards that play reaches: random games of every board size.
TEST(BitBoard, PlayStepEqualsPlaceAndClear) {
  std::mt19937 random(4);
  for (int32_t w = 3; w <= 8; ++w) {
    for (int32_t h = 3; h <= 8; ++h) {
      const TBitRules rules(w, h);
      BitBoard board = 0;
      for (int32_t move = 0; move < 400; ++move) {
        const auto piece = static_cast<int32_t>(random() % TBitRules::kPieces);
        const auto& moves = rules.Moves(piece);
        const auto& m = moves[random() % moves.size()];
        BitBoard played = board;
        BitBoard whole = board;
        int32_t points = -1, count = 0;
        const bool fits = rules.Play(played, m, points);
        ASSERT_EQ(fits, rules.Add(whole, piece, m.x - 1, m.y - 1) == 0);
        if (!fits) continue;
        ASSERT_EQ(points, rules.Clear(whole, nullptr, 0, count));
        ASSERT_EQ(played, whole);
        board = played;
      }
    }
  }
}

}  // namespace
