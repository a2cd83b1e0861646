// pzGrid as a container: construction, palette, sizing, cell access, and the fixed piece set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/background.h"
#include "play/grid.h"
#include "random/random.h"

namespace {

// Checks a grid first as a sized store of cells, then as a holder of one of the 35 fixed pieces.
// The piece tests build grids by index and compare them with the shared table, which is read row
// first while a grid is read column first. The random generator keeps its state between calls, so
// tests that depend on it seed it first. The table itself is then checked for its counts,
// duplicates and rotations with the two helpers here, and last for staying readable during program
// exit, in a child process.
int CellCount(const PieceShape& shape) {
  int n = 0;
  for (const auto& row : shape) n += static_cast<int>(std::count(row.begin(), row.end(), 1));
  return n;
}

// A quarter turn clockwise.
PieceShape Rotate(const PieceShape& s) {
  PieceShape r{};
  for (size_t y = 0; y < 3; ++y) {
    // Row y becomes column 2 - y: the top right cell, s[0][2], lands at r[2][2], the bottom right.
    for (size_t x = 0; x < 3; ++x) r[x][2 - y] = s[y][x];
  }
  return r;
}

TEST(GridConstruction, UnsizedGridIsEmpty) {
  const pzGrid grid;
  EXPECT_EQ(grid.GetWidth(), 0);
  EXPECT_EQ(grid.GetHeight(), 0);
  EXPECT_EQ(grid.GetGrid(0, 0), -1);
  EXPECT_EQ(grid.GetGrid(-1, -1), -1);
}

TEST(GridConstruction, Palette) {
  const pzGrid grid;
  struct Case {
    const char* name;
    // A reference borrows the grid's own member, so the grid has to outlive the cases.
    const Colour& colour;
    int r, g, b;
  };
  const Case cases[] = {
      {"empty", grid._colEmpty, 191, 191, 191},   {"filled", grid._colFilled, 255, 165, 0},
      {"selected", grid._colSelected, 0, 255, 0}, {"impossible", grid._colImpossible, 255, 0, 0},
      {"lines", grid._colLines, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Stops the test here on a null colour, because the lines below dereference it.
    ASSERT_NE(c.colour, nullptr) << c.name;
    EXPECT_EQ(c.colour->r, c.r) << c.name;
    EXPECT_EQ(c.colour->g, c.g) << c.name;
    EXPECT_EQ(c.colour->b, c.b) << c.name;
    EXPECT_EQ(c.colour->a, 1.0f) << c.name;
  }
}

TEST(GridInit, SizesAndZeroesAndReadsMinusOneOutside) {
  pzGrid grid;
  EXPECT_EQ(&grid.Init(4, 3), &grid);
  ASSERT_EQ(grid.GetWidth(), 4);
  ASSERT_EQ(grid.GetHeight(), 3);
  for (int32_t x = 0; x < 4; ++x) {
    for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(grid.GetGrid(x, y), 0);
  }
  grid.FillGrid(3, 2, 1);
  EXPECT_EQ(grid.GetGrid(3, 2), 1);  // the last cell
  EXPECT_EQ(grid._Grid[3][2], 1);    // column first, then row
  // One step beyond each edge in turn; the valid columns are 0 to 3 and the valid rows 0 to 2.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
    EXPECT_EQ(grid.GetGrid(x, y), -1) << x << "," << y;
  }
}

TEST(GridInit, AgainDiscardsEveryCell) {
  pzGrid grid;
  grid.Init(3, 3).FillGrid(1, 1, 1);
  // The size is the same on purpose: merely resizing the vectors would keep the old 1 in the
  // middle.
  grid.Init(3, 3);
  EXPECT_EQ(grid.GetGrid(1, 1), 0);
}

TEST(GridInit, NegativeSizeGivesAnEmptyGrid) {
  pzGrid grid;
  // Each dimension is clamped by itself: the width -3 becomes 0 while the height stays 5.
  grid.Init(-3, 5);
  EXPECT_EQ(grid.GetWidth(), 0);
  EXPECT_EQ(grid.GetHeight(), 5);
  EXPECT_EQ(grid.GetGrid(0, 0), -1);
  grid.Init(2, -1);
  EXPECT_EQ(grid.GetHeight(), 0);
  // With no rows even (0, 0) is outside, and FillGrid reports that with 1.
  EXPECT_EQ(grid.FillGrid(0, 0, 1), 1);
}

TEST(GridPiece, CellsFollowTheTableRowFirst) {
  const auto& table = pzGrid::GetPieceArray();
  for (int32_t index = 0; index < 35; ++index) {
    pzGrid piece;
    piece.Init3by3Piece(index);
    ASSERT_EQ(piece.GetWidth(), 3);
    ASSERT_EQ(piece.GetHeight(), 3);
    for (int32_t x = 0; x < 3; ++x) {
      for (int32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(piece.GetGrid(x, y),
                  table[static_cast<size_t>(index)][static_cast<size_t>(y)][static_cast<size_t>(x)])
            << index << " at " << x << "," << y;
      }
    }
  }
}

TEST(GridPiece, SingleCellAndAsymmetricL) {
  pzGrid single;
  single.Init3by3Piece(14);
  pzGrid l;
  l.Init3by3Piece(7);
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t y = 0; y < 3; ++y) {
      EXPECT_EQ(single.GetGrid(x, y), x == 1 && y == 1 ? 1 : 0);
      // The top right corner plus the whole middle row. Swapped axes would turn that row into a
      // column, so this shape exposes a mix-up that the single centre cell cannot.
      const bool inL = (x == 2 && y == 0) || y == 1;
      EXPECT_EQ(l.GetGrid(x, y), inL ? 1 : 0) << x << "," << y;
    }
  }
}

TEST(GridPiece, RandomIndexDrawsExactlyOneRand) {
  SeedRnd(1);
  // A rehearsal from the same seed gives both the index that -1 should pick and the state one draw
  // leaves behind; a second draw inside Init3by3Piece would move the state past it.
  const int32_t expectedIndex = Rand(0, 34);
  const int32_t stateAfterOneDraw = RndSeed();

  SeedRnd(1);
  pzGrid piece;
  piece.Init3by3Piece(-1);
  EXPECT_EQ(RndSeed(), stateAfterOneDraw);
  pzGrid expected;
  expected.Init3by3Piece(expectedIndex);
  EXPECT_EQ(piece._Grid, expected._Grid);

  // An explicit index draws nothing.
  piece.Init3by3Piece(20);
  EXPECT_EQ(RndSeed(), stateAfterOneDraw);
}

TEST(GridPiece, SameSeedSamePieces) {
  auto deal = [](int32_t seed) {
    SeedRnd(seed);
    std::vector<std::vector<std::vector<int32_t>>> pieces;
    // The temporary grid lives until the end of the statement, long enough for push_back to take
    // its cells.
    for (int i = 0; i < 10; ++i) pieces.push_back(pzGrid().Init3by3Piece(-1)._Grid);
    return pieces;
  };
  EXPECT_EQ(deal(77), deal(77));
}

TEST(GridPiece, IndexOutsideTheSetGivesAnEmptyPiece) {
  // -2 lies just below the -1 that asks for a random piece, and 35 is one past the last index.
  for (const int32_t index : {-2, 35, 1000}) {
    SeedRnd(5);
    pzGrid piece;
    piece.Init3by3Piece(index);
    EXPECT_EQ(piece._Grid, pzGrid().Init(3, 3)._Grid) << index;
    EXPECT_EQ(RndSeed(), 5) << index;
  }
}

TEST(PieceSet, SharedReadOnlyTable) {
  // The reference is stripped first because std::is_const is false for any reference type.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(pzGrid::GetPieceArray())>>);
  EXPECT_EQ(&pzGrid::GetPieceArray(), &pzGrid::GetPieceArray());
}

TEST(PieceSet, SizesCentreAndNoDuplicates) {
  const auto& table = pzGrid::GetPieceArray();
  ASSERT_EQ(table.size(), 35u);
  const int expectedCells[35] = {4, 4, 4, 4, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 1, 3, 3, 3,
                                 3, 2, 2, 4, 4, 4, 4, 5, 5, 3, 3, 2, 2, 5, 5, 5, 5};
  std::map<int, int> bySize;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i][1][1], 1) << "piece " << i << " lacks the centre";
    EXPECT_EQ(CellCount(table[i]), expectedCells[i]) << "piece " << i;
    ++bySize[CellCount(table[i])];
    for (const auto& row : table[i]) {
      for (const int32_t v : row) EXPECT_TRUE(v == 0 || v == 1);
    }
  }
  EXPECT_EQ(bySize, (std::map<int, int>{{1, 1}, {2, 4}, {3, 8}, {4, 16}, {5, 6}}));
  // Equal shapes collapse into one set element, so a duplicate would leave fewer than 35;
  // rotations of a shape still count as different.
  const std::set<PieceShape> distinct(table.begin(), table.end());
  EXPECT_EQ(distinct.size(), table.size());
}

TEST(PieceSet, FourWayGroupsAreTheRotationsOfOneShape) {
  const auto& table = pzGrid::GetPieceArray();
  // T of four, L, mirrored L, corner of three, U of five.
  for (const size_t first : {size_t{0}, size_t{6}, size_t{10}, size_t{15}, size_t{31}}) {
    std::set<PieceShape> rotations;
    PieceShape s = table[first];
    for (int turn = 0; turn < 4; ++turn, s = Rotate(s)) rotations.insert(s);
    // Sets ignore the order of the four entries in the table. The last group starts at 31 and ends
    // exactly at the table's end, 35.
    const std::set<PieceShape> group(table.begin() + static_cast<std::ptrdiff_t>(first),
                                     table.begin() + static_cast<std::ptrdiff_t>(first + 4));
    EXPECT_EQ(group, rotations) << "group from " << first;
  }
}

TEST(PieceSetDeathTest, OutlivesTheExitForASearchStillRunning) {
  // A par search that has not yet stopped when the program ends reads the table while the exit runs; under
  // the address sanitizer a table destroyed by then is a use after free, which ends the child with another
  // status.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The search is static so that std::exit runs its destructor; an automatic object would not be
  // destroyed by that call.
  EXPECT_EXIT(
      {
        alarm(10);  // a guard: a hang ends with SIGALRM, which the test does not expect
        static std::atomic<bool> reading{false};
        static pzBackgroundWork search([](const std::atomic<bool>&) {
          // The stop flag is left unnamed and unread, so the loop keeps reading for its full two
          // seconds, well within the ten-second alarm.
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
          size_t cells = 0;
          while (std::chrono::steady_clock::now() < until) {
            for (const PieceShape& shape : pzGrid::GetPieceArray()) cells += static_cast<size_t>(shape[1][1]);
            // Set after a full pass, so the main thread cannot exit before the table has been read
            // once.
            reading = true;
          }
          // Each shape adds its centre cell, which is 1, so a pass adds 35. Testing the sum also
          // gives the reads a visible use.
          if (cells == 0) std::abort();
        });
        while (!reading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
