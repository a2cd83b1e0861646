// pzGrid rules: pointer to cell, placing a piece, completed rectangles, clearing and scoring.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "play/board_picture.h"
#include "play/grid.h"
#include "settings/settings.h"

namespace {

using testing_board::FromPicture;
using testing_board::ToPicture;
using Picture = std::vector<std::string>;

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Start();
    savedFade = pzSettings::FadeTime;
    pzSettings::FadeTime = 20.0f;
  }
  void TearDown() override { pzSettings::FadeTime = savedFade; }

  static pzGrid Piece(int32_t index) {
    pzGrid piece;
    piece.Init3by3Piece(index);
    return piece;
  }

  float savedFade = 0.0f;
};

// ---------------------------------------------------------------------------------------------------------
// TestPos

TEST_F(Placement, TestPosMapsWithTheExactPitchAndFloor) {
  pzGrid board;
  board.Init(9, 9);
  // The board drawn at (30, 40) under an origin of (5, 7): offsets are pointer - 35 and pointer - 47.
  SetOrigin(5.0f, 7.0f);
  struct Case {
    int32_t offsetX, offsetY;
    int32_t cellX, cellY;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {-1, 0, -1, -1},     // floor, not truncation: just left of the board
      {0, -1, -1, -1},
      {459, 459, 8, 8},    // the strip right of the last drawn cell still maps to the last column
      {460, 5, -1, -1},    // beyond the last column: both outputs -1
      {5, 460, -1, -1},
      {408, 51, 7, 0},     // first pixel of the ninth drawn cell (51 px pitch) maps to the eighth
      {51, 408, 0, 7},
      {52, 0, 1, 0},
  };
  for (const Case& c : cases) {
    int32_t cx = 99;
    int32_t cy = 99;
    EXPECT_EQ(board.TestPos(cx, cy, 30.0f, 40.0f, 460.0f, 460.0f, 35 + c.offsetX, 47 + c.offsetY), 0);
    EXPECT_EQ(cx, c.cellX) << c.offsetX << "," << c.offsetY;
    EXPECT_EQ(cy, c.cellY) << c.offsetX << "," << c.offsetY;
  }
}

TEST_F(Placement, TestPosOnDegenerateGridsGivesOffBoard) {
  pzGrid unsized;
  pzGrid board;
  board.Init(5, 5);
  int32_t cx = 0;
  int32_t cy = 0;
  unsized.TestPos(cx, cy, 0.0f, 0.0f, 100.0f, 100.0f, 10, 10);
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(cy, -1);
  board.TestPos(cx, cy, 0.0f, 0.0f, 0.0f, 0.0f, 10, 10);  // zero pitch
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(cy, -1);
  board.TestPos(cx, cy, 0.0f, 0.0f, 100.0f, 100.0f, std::numeric_limits<int32_t>::max(), 10);
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(cy, -1);
}

// ---------------------------------------------------------------------------------------------------------
// AddGrid and FillGrid

TEST_F(Placement, AddGridResults) {
  struct Case {
    const char* name;
    Picture before;
    int32_t piece, x, y;
    int32_t result;
    Picture after;
  };
  const std::vector<Case> cases = {
      {"on empty cells", {".....", ".....", "....."}, 0, 1, 0, 0, {"..#..", ".###.", "....."}},
      {"on a filled cell", {".....", "..#..", "....."}, 0, 1, 0, 2, {".....", "..#..", "....."}},
      {"a cell off the board", {".....", ".....", "....."}, 0, 3, 0, 1, {".....", ".....", "....."}},
      // Column -1 is tested before the taken cell (1, 1): off the board wins.
      {"off and taken", {".....", ".#...", "....."}, 4, -1, 0, 1, {".....", ".#...", "....."}},
      // A taken cell in an earlier column than the one off the board is met first.
      {"taken before off", {".....", "...#.", "....."}, 4, 3, 0, 2, {".....", "...#.", "....."}},
      // Box cells that are 0 may hang off the board or lie on filled cells.
      {"empty box cells on taken cells", {"#.#..", "#.#..", "#.#.."}, 5, 0, 0, 0,
       {"###..", "###..", "###.."}},
      {"empty box cells off the board", {".....", ".....", "....."}, 5, -1, 0, 0,
       {"#....", "#....", "#...."}},
  };
  for (const Case& c : cases) {
    pzGrid board = FromPicture(c.before);
    EXPECT_EQ(board.AddGrid(Piece(c.piece), c.x, c.y), c.result) << c.name;
    EXPECT_EQ(ToPicture(board), c.after) << c.name;
  }
}

TEST_F(Placement, PieceOverFadingCellsIsPlaced) {
  pzGrid board = FromPicture({"....", "....", "...."});
  board.EraseRect(0, 0, 4, 3);
  ASSERT_EQ(board.GetGrid(1, 1), -20);
  EXPECT_EQ(board.AddGrid(Piece(26), 0, 0), 0);  // the plus
  EXPECT_EQ(ToPicture(board), (Picture{"f#ff", "###f", "f#ff"}));
}

TEST_F(Placement, EmptyPieceIsAcceptedAnywhere) {
  pzGrid board = FromPicture({"###", "###", "###"});
  pzGrid empty;
  empty.Init(3, 3);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-2, -2}, {0, 0}, {50, 50}}) {
    EXPECT_EQ(board.AddGrid(empty, x, y), 0);
  }
  EXPECT_EQ(ToPicture(board), (Picture{"###", "###", "###"}));
}

TEST_F(Placement, FarOffPositionsDoNotOverflow) {
  pzGrid board = FromPicture({"...", "...", "..."});
  constexpr int32_t big = std::numeric_limits<int32_t>::max();
  constexpr int32_t small = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(board.AddGrid(Piece(26), big - 1, 0), 1);
  EXPECT_EQ(board.AddGrid(Piece(26), 0, small), 1);
  EXPECT_EQ(board.CheckRect(big - 1, 0, 3, 3), 0);
  board.EraseRect(big - 1, big - 1, 3, 3);
  board.EraseRect(small, small, big, big);  // reaches only up to -2: nothing on the board
  EXPECT_EQ(ToPicture(board), (Picture{"...", "...", "..."}));
}

TEST_F(Placement, PlacingABoardOntoItselfIsRefusedCleanly) {
  pzGrid board = FromPicture({"#..", "...", "..."});
  EXPECT_EQ(board.AddGrid(board, 0, 0), 2);
  EXPECT_EQ(board.AddGrid(board, 1, 1), 0);  // its one cell lands on (1, 1) only
  EXPECT_EQ(ToPicture(board), (Picture{"#..", ".#.", "..."}));
}

TEST_F(Placement, FillGridResults) {
  pzGrid board = FromPicture({"#.", ".."});
  board.EraseBlock(1, 1);
  EXPECT_EQ(board.FillGrid(-1, 0, 1), 1);
  EXPECT_EQ(board.FillGrid(0, 2, 1), 1);
  EXPECT_EQ(board.FillGrid(0, 0, 1), 2);
  EXPECT_EQ(board.FillGrid(1, 0, 0), 0);
  EXPECT_EQ(board.GetGrid(1, 0), 0);  // tested, not filled
  EXPECT_EQ(board.FillGrid(1, 1, 1), 0);
  EXPECT_EQ(board.GetGrid(1, 1), 1);  // the fade ends
}

// ---------------------------------------------------------------------------------------------------------
// CheckRect, UpdateGrid, EraseRect, EraseBlock

TEST_F(Placement, CheckRectNeedsEveryCellFilledAndOnTheBoard) {
  pzGrid board = FromPicture({"###", "###"});
  EXPECT_EQ(board.CheckRect(0, 0, 3, 2), 1);
  EXPECT_EQ(board.CheckRect(1, 0, 3, 2), 0);  // one column past the right edge
  EXPECT_EQ(board.CheckRect(-1, 0, 2, 2), 0);
  board._Grid[2][1] = 7;  // any positive value counts as filled
  EXPECT_EQ(board.CheckRect(0, 0, 3, 2), 1);
  board.EraseBlock(0, 0);
  EXPECT_EQ(board.CheckRect(0, 0, 3, 2), 0);  // a fading cell is not filled
}

TEST_F(Placement, UpdateGridClearsAndScoresBlocks) {
  struct Case {
    const char* name;
    Picture before;
    int32_t score;
    Picture after;
  };
  const std::vector<Case> cases = {
      {"2x2", {"......", ".##...", ".##...", "......"}, 5, {"......", ".ff...", ".ff...", "......"}},
      {"3x2", {"......", ".###..", ".###..", "......"}, 15, {"......", ".fff..", ".fff..", "......"}},
      {"2x3", {"......", ".##...", ".##...", ".##..."}, 15, {"......", ".ff...", ".ff...", ".ff..."}},
      {"3x3", {"......", ".###..", ".###..", ".###.."}, 30, {"......", ".fff..", ".fff..", ".fff.."}},
      {"4x2: the 3x2 on the left", {"......", ".####.", ".####.", "......"}, 15,
       {"......", ".fff#.", ".fff#.", "......"}},
      {"5x2: 3x2 then 2x2", {"......", "#####.", "#####.", "......"}, 20,
       {"......", "fffff.", "fffff.", "......"}},
      {"4x4 leaves an L", {"......", ".####.", ".####.", ".####.", ".####.", "......"}, 30,
       {"......", ".fff#.", ".fff#.", ".fff#.", ".####.", "......"}},
      {"6x3", {"......", "######", "######", "######"}, 60, {"......", "ffffff", "ffffff", "ffffff"}},
      {"full 5x5", {"#####", "#####", "#####", "#####", "#####"}, 65,
       {"fffff", "fffff", "fffff", "fffff", "fffff"}},
      // Two 2x2 candidates share (1, 1): the one in the upper row is met first, though it lies further right.
      {"overlap: upper row wins", {".##", "###", "##."}, 5, {".ff", "#ff", "##."}},
      {"no rectangle", {"#.#", ".#.", "#.#"}, 0, {"#.#", ".#.", "#.#"}},
  };
  for (const Case& c : cases) {
    pzGrid board = FromPicture(c.before);
    EXPECT_EQ(board.UpdateGrid(), c.score) << c.name;
    EXPECT_EQ(ToPicture(board), c.after) << c.name;
  }
}

TEST_F(Placement, NoFilledTwoByTwoAfterAScan) {
  // Whatever the picture, a scan leaves no filled 2x2 block behind.
  const std::vector<Picture> pictures = {
      {"#######", "#######", "#######", "#######"},
      {"##.####", "#######", "###.###", "#######", "#######"},
      {"########", "########"},
  };
  for (const Picture& p : pictures) {
    pzGrid board = FromPicture(p);
    board.UpdateGrid();
    for (int32_t x = 0; x + 1 < board.GetWidth(); ++x) {
      for (int32_t y = 0; y + 1 < board.GetHeight(); ++y) EXPECT_EQ(board.CheckRect(x, y, 2, 2), 0);
    }
  }
}

TEST_F(Placement, PieceCompletesRectangleOverFadingCells) {
  // A fading column and a gap: a piece filling both completes the 3x3 with the filled cells.
  pzGrid board = FromPicture({"###", "#.#", "###"});
  board.EraseRect(0, 0, 1, 3);
  EXPECT_EQ(board.CheckRect(0, 0, 3, 3), 0);
  EXPECT_EQ(board.UpdateGrid(), 0);
  const pzGrid piece = FromPicture({"#..", "##.", "#.."});
  ASSERT_EQ(board.AddGrid(piece, 0, 0), 0);
  EXPECT_EQ(board.UpdateGrid(), 30);
  EXPECT_EQ(ToPicture(board), (Picture{"fff", "fff", "fff"}));
}

TEST_F(Placement, FadeLengthZeroEmptiesAtOnce) {
  pzSettings::FadeTime = 0.0f;
  pzGrid board = FromPicture({"##", "##"});
  EXPECT_EQ(board.UpdateGrid(), 5);
  EXPECT_EQ(ToPicture(board), (Picture{"..", ".."}));
}

TEST_F(Placement, FadeStartIsTheTruncatedLength) {
  struct Case {
    float fade;
    int32_t start;
  };
  // A negative or unreadable length would leave cleared cells positive (filled again): it counts as 0.
  const Case cases[] = {{20.0f, -20},
                        {1.0f, -1},
                        {7.9f, -7},
                        {-5.0f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {1e20f, -std::numeric_limits<int32_t>::max()}};
  for (const Case& c : cases) {
    pzSettings::FadeTime = c.fade;
    pzGrid board = FromPicture({"#"});
    board.EraseBlock(0, 0);
    EXPECT_EQ(board.GetGrid(0, 0), c.start) << c.fade;
  }
}

TEST_F(Placement, EraseIsClippedToTheBoard) {
  pzGrid board = FromPicture({"###", "###", "###"});
  board.EraseRect(-1, 2, 3, 5);
  EXPECT_EQ(ToPicture(board), (Picture{"###", "###", "ff#"}));
  board.EraseBlock(3, 0);  // off the board: ignored
  board.EraseBlock(-1, -1);
  EXPECT_EQ(ToPicture(board), (Picture{"###", "###", "ff#"}));
}

}  // namespace
