// The board's hit area is the board as drawn: a pointer at each edge of the drawn board selects the cell
// under it, one pixel outside selects none, and the strip that whole cells leave at the right and bottom
// of the board's square still selects the last column or row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "play/screen_layout.h"
#include "replay.h"

namespace {

using namespace replay;
using platform::DrawCommand;
using platform::headless::Recorder;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The board's background as the last frame drew it: its first opaque black rectangle (the board is drawn
// before the previews). Cells are inset within it, so it spans exactly the drawn cells.
Rect DrawnBoard() {
  for (const DrawCommand& c : Recorder().Commands()) {
    if (c.kind == DrawCommand::Kind::Rect && c.r == 0 && c.g == 0 && c.b == 0 && c.alpha == 1.0f) {
      return {static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w), static_cast<int>(c.h)};
    }
  }
  ADD_FAILURE() << "no board drawn";
  return {};
}

TEST(BoardHitArea, EveryEdgeOfTheDrawnBoardSelectsTheCellUnderIt) {
  struct Case {
    int width, height, columns, rows;
  };
  // 5 x 5 cells fill the board's square exactly; 8 x 9 leave strips of 1 and 8 pixels at height 500, and
  // of 1 and 3 at height 600. (Not 7 columns: 305 / (305 / 7) in single precision falls just short of 7, so
  // there the pixel past the strip still selects the last column.) A wide window draws the board side by
  // side with the column, at its own corner of the window.
  for (const Case c : {Case{0, 500, 5, 5}, Case{0, 500, 8, 9}, Case{0, 600, 5, 5}, Case{0, 600, 8, 9},
                       Case{1920, 1080, 5, 5}, Case{1280, 800, 8, 9}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " at height " << c.height);
    StartHeadless(c.height);
    if (c.width != 0) {
      platform::headless::Start(c.width, c.height);
      TScreenLayout::SetCurrent(pzGame::GetLayoutForWindow(c.width, c.height));
    }
    pzSettings::GameWidth = c.columns;
    pzSettings::GameHeight = c.rows;
    const auto game = StartGame(GameMode::Custom);
    EXPECT_EQ(game->_Layout.sideBySide, c.width != 0);
    Recorder().Reset();
    Play({Frame()});
    const Rect b = DrawnBoard();
    TScreenLayout::Forget();
    // The square the board is drawn into: tall, the window height less the header (a quarter), the footer
    // (50, a tenth of taller heights) and a margin of 10 on each side; side by side, the height less the
    // margins.
    const int side = c.width != 0 ? pzGame::GetSideLayoutForWindow(c.width, c.height)->height - 20
                                  : c.height - c.height / 4 - std::max(50, c.height / 10) - 20;
    EXPECT_EQ(game->_Layout.board.size, side);
    const int right = b.x + b.w - 1;  // last pixel of the drawn board
    const int bottom = b.y + b.h - 1;
    const int lastColumn = c.columns - 1;
    const int lastRow = c.rows - 1;
    const bool stripRight = side > b.w;
    const bool stripBelow = side > b.h;

    struct Probe {
      const char* where;
      int x, y, column, row;
    };
    const std::vector<Probe> probes = {
        {"first pixel", b.x, b.y, 0, 0},
        {"top right pixel", right, b.y, lastColumn, 0},
        {"bottom left pixel", b.x, bottom, 0, lastRow},
        {"last pixel", right, bottom, lastColumn, lastRow},
        {"left of the first pixel", b.x - 1, b.y, -1, -1},
        {"above the first pixel", b.x, b.y - 1, -1, -1},
        {"left of the bottom left pixel", b.x - 1, bottom, -1, -1},
        {"above the top right pixel", right, b.y - 1, -1, -1},
        {"right of the last pixel", right + 1, bottom, stripRight ? lastColumn : -1,
         stripRight ? lastRow : -1},
        {"below the last pixel", right, bottom + 1, stripBelow ? lastColumn : -1, stripBelow ? lastRow : -1},
        {"far end of the strip at the right", b.x + side - 1, b.y, lastColumn, 0},
        {"far end of the strip below", b.x, b.y + side - 1, 0, lastRow},
        {"past the strip at the right", b.x + side, b.y, -1, -1},
        {"past the strip below", b.x, b.y + side, -1, -1},
    };
    for (const Probe& p : probes) {
      Play({Move(p.x, p.y), Frame()});
      EXPECT_EQ((std::vector<int>{game->_tx, game->_ty}), (std::vector<int>{p.column, p.row}))
          << p.where << " (" << p.x << ", " << p.y << ") of the board drawn at (" << b.x << ", " << b.y
          << ") " << b.w << " x " << b.h;
    }
  }
}

}  // namespace
