// Board drawing through the recording renderer: pitch, cell colours, hover, glass clip, fade and flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "play/board_picture.h"
#include "play/grid.h"
#include "settings/settings.h"
#include "textcolour/palette.h"

namespace {

using platform::ClipRect;
using platform::DrawCommand;
using testing_board::FromPicture;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kSilver{191, 191, 191};
constexpr Rgb kOrange{255, 165, 0};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

Rgb ColourOf(const DrawCommand& c) { return {c.r, c.g, c.b}; }

class GridRender : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Start(800, 800);
    savedGlass = pzSettings::Glass;
    savedFade = pzSettings::FadeTime;
    pzSettings::Glass = 0;
    pzSettings::FadeTime = 20.0f;
  }
  void TearDown() override {
    pzSettings::Glass = savedGlass;
    pzSettings::FadeTime = savedFade;
  }

  // Draws the board once and returns what was drawn.
  static std::vector<DrawCommand> Frame(pzGrid& board, int32_t x, int32_t y, int32_t w, int32_t h,
                                        const pzGrid* piece = nullptr, int32_t px = 0, int32_t py = 0) {
    platform::headless::Recorder().Reset();
    EXPECT_EQ(board.Render(x, y, w, h, piece, px, py), 0);
    return platform::headless::Recorder().Commands();
  }

  // The commands drawn on each cell's inset rectangle, keyed by (column, row), for a board at (x, y)
  // with pitch (cw, ch) and no origin.
  using CellCommands = std::map<std::pair<int, int>, std::vector<DrawCommand>>;
  static CellCommands ByCell(const std::vector<DrawCommand>& commands, int x, int y, int cw, int ch) {
    CellCommands cells;
    for (const DrawCommand& c : commands) {
      if (c.kind != DrawCommand::Kind::Rect || c.w != static_cast<float>(cw - 2)) continue;
      const int i = (static_cast<int>(c.x) - 1 - x) / cw;
      const int j = (static_cast<int>(c.y) - 1 - y) / ch;
      cells[{i, j}].push_back(c);
    }
    return cells;
  }

  int savedGlass = 0;
  float savedFade = 0.0f;
};

TEST_F(GridRender, PlainBoardCommandsInOrder) {
  pzGrid board = FromPicture({"#.", ".."});
  SetOrigin(5.0f, 7.0f);
  const auto commands = Frame(board, 10, 20, 61, 41);  // pitch 30 x 20; one pixel each way not drawn
  struct Expected {
    float x, y, w, h;
    Rgb colour;
  };
  // Background, then columns outer, rows inner; every cell inset by 1 pixel.
  const Expected expected[] = {
      {15, 27, 60, 40, kBlack},  {16, 28, 28, 18, kOrange}, {16, 48, 28, 18, kSilver},
      {46, 28, 28, 18, kSilver}, {46, 48, 28, 18, kSilver},
  };
  ASSERT_EQ(commands.size(), std::size(expected));
  for (size_t k = 0; k < commands.size(); ++k) {
    const DrawCommand& c = commands[k];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Rect) << k;
    EXPECT_EQ(c.x, expected[k].x) << k;
    EXPECT_EQ(c.y, expected[k].y) << k;
    EXPECT_EQ(c.w, expected[k].w) << k;
    EXPECT_EQ(c.h, expected[k].h) << k;
    EXPECT_EQ(ColourOf(c), expected[k].colour) << k;
    EXPECT_EQ(c.alpha, 1.0f) << k;
    EXPECT_EQ(c.blend, ALPHABLEND) << k;
    EXPECT_EQ(c.clip, (ClipRect{0, 0, 800, 800})) << k;  // glass off: the clip is never touched
  }
}

TEST_F(GridRender, WholePixelPitch) {
  struct Case {
    int32_t columns;
    float pitch, background;
  };
  for (const Case c : {Case{5, 92, 460}, Case{9, 51, 459}}) {
    pzGrid board;
    board.Init(c.columns, 1);
    const auto commands = Frame(board, 0, 0, 460, 50);
    ASSERT_EQ(commands.size(), static_cast<size_t>(c.columns) + 1);
    EXPECT_EQ(commands[0].w, c.background);
    EXPECT_EQ(commands[2].x - commands[1].x, c.pitch);
    EXPECT_EQ(commands.back().x, (c.pitch * static_cast<float>(c.columns - 1)) + 1.0f);
    EXPECT_EQ(commands.back().w, c.pitch - 2.0f);
  }
}

TEST_F(GridRender, GlassCellClipsAndHighlights) {
  SetOrigin(100.0f, 200.0f);
  SetAlpha(0.5f);
  SetColor(10, 20, 30);
  pzSettings::Glass = 1;
  platform::headless::Recorder().Reset();
  EXPECT_EQ(pzGrid::RenderBlock(10.0f, 20.0f, 51.0f, 40.0f), 0);
  const auto& commands = platform::headless::Recorder().Commands();
  ASSERT_EQ(commands.size(), 2u);
  const ClipRect inner{111, 221, 49, 38};
  EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Rect);
  EXPECT_EQ(commands[0].x, 111.0f);
  EXPECT_EQ(commands[0].y, 221.0f);
  EXPECT_EQ(commands[0].w, 49.0f);
  EXPECT_EQ(commands[0].h, 38.0f);
  EXPECT_EQ(ColourOf(commands[0]), (Rgb{10, 20, 30}));
  EXPECT_EQ(commands[0].alpha, 0.5f);
  EXPECT_EQ(commands[0].clip, inner);
  // The highlight: an ellipse centred on the middle of the top edge, white at 0.4 of the alpha in force.
  EXPECT_EQ(commands[1].kind, DrawCommand::Kind::Oval);
  EXPECT_FLOAT_EQ(commands[1].x, 10.0f - 17.0f + 100.0f);
  EXPECT_FLOAT_EQ(commands[1].y, 20.0f - 20.0f + 200.0f);
  EXPECT_FLOAT_EQ(commands[1].w, 51.0f * 1.6666666f);
  EXPECT_FLOAT_EQ(commands[1].h, 40.0f);
  EXPECT_EQ(ColourOf(commands[1]), kWhite);
  EXPECT_FLOAT_EQ(commands[1].alpha, 0.2f);
  EXPECT_EQ(commands[1].clip, inner);
  // RenderBlock leaves its clip in force; Render restores the caller's after the last cell.
  int x = 0, y = 0, w = 0, h = 0;
  GetViewport(x, y, w, h);
  EXPECT_EQ((ClipRect{x, y, w, h}), inner);
}

TEST_F(GridRender, GlassRestoresTheCallersClip) {
  pzSettings::Glass = 1;
  SetViewport(3, 4, 500, 400);
  SetOrigin(20.0f, 30.0f);
  pzGrid board = FromPicture({"##.", "#..", "..."});
  board.EraseBlock(0, 0);
  const auto commands = Frame(board, 0, 0, 90, 90);
  int x = 0, y = 0, w = 0, h = 0;
  GetViewport(x, y, w, h);
  EXPECT_EQ((ClipRect{x, y, w, h}), (ClipRect{3, 4, 500, 400}));
  EXPECT_EQ(commands.front().clip, (ClipRect{3, 4, 500, 400}));  // the background is not clipped per cell
  // Every cell after it is drawn inside its own inner area.
  std::set<std::pair<int, int>> clips;
  for (size_t k = 1; k < commands.size(); ++k) clips.insert({commands[k].clip.x, commands[k].clip.y});
  EXPECT_EQ(clips.size(), 9u);
  EXPECT_EQ(GetBlend(), ALPHABLEND);
}

TEST_F(GridRender, ClearedCellFadesOverTwentyFrames) {
  pzGrid board = FromPicture({"##", "##"});
  ASSERT_EQ(board.UpdateGrid(), 5);
  for (int frame = 0; frame < 20; ++frame) {
    const auto cells = ByCell(Frame(board, 0, 0, 40, 40), 0, 0, 20, 20);
    ASSERT_EQ(cells.size(), 4u);
    // Cell (0, 0): the empty colour, the filled colour fading out over it, then the additive flash.
    const auto& drawn = cells.at({0, 0});
    ASSERT_EQ(drawn.size(), 2u) << frame;
    const float alpha = static_cast<float>(20 - frame) / 20.0f;
    EXPECT_EQ(ColourOf(drawn[0]), kSilver) << frame;
    EXPECT_EQ(drawn[0].alpha, 1.0f) << frame;
    EXPECT_EQ(ColourOf(drawn[1]), kOrange) << frame;
    EXPECT_FLOAT_EQ(drawn[1].alpha, alpha) << frame;
    EXPECT_EQ(drawn[1].blend, ALPHABLEND) << frame;
    EXPECT_EQ(board.GetGrid(0, 0), -20 + frame + 1) << frame;
  }
  const auto cells = ByCell(Frame(board, 0, 0, 40, 40), 0, 0, 20, 20);
  EXPECT_EQ(cells.at({0, 0}).size(), 1u);
  EXPECT_EQ(ColourOf(cells.at({0, 0})[0]), kSilver);
  EXPECT_EQ(board.GetGrid(0, 0), 0);
}

TEST_F(GridRender, FlashLevelsOverTheFade) {
  pzGrid board = FromPicture({"#"});
  board.EraseBlock(0, 0);
  const int levels[20] = {0, 19, 36, 51, 64, 75, 84, 91, 96, 99, 100, 99, 96, 91, 84, 75, 64, 51, 36, 19};
  for (int frame = 0; frame < 20; ++frame) {
    const auto commands = Frame(board, 0, 0, 30, 30);
    // Background, empty cell, fading cell, flash over the whole pitch.
    ASSERT_EQ(commands.size(), 4u) << frame;
    const DrawCommand& flash = commands[3];
    EXPECT_EQ(flash.blend, LIGHTBLEND) << frame;
    EXPECT_EQ(ColourOf(flash), (Rgb{levels[frame], levels[frame], levels[frame]})) << frame;
    EXPECT_EQ(flash.x, 0.0f);
    EXPECT_EQ(flash.w, 30.0f);  // without glass it covers the cell's share of the grid lines too
    EXPECT_FLOAT_EQ(flash.alpha, static_cast<float>(20 - frame) / 20.0f) << frame;
    EXPECT_EQ(GetBlend(), ALPHABLEND);
  }
  EXPECT_EQ(Frame(board, 0, 0, 30, 30).size(), 2u);
}

TEST_F(GridRender, GlassFlashIsClippedAndDimmed) {
  pzSettings::Glass = 1;
  pzGrid board = FromPicture({"#"});
  board.EraseBlock(0, 0);
  Frame(board, 0, 0, 30, 30);                        // v = -20: level 0
  const auto commands = Frame(board, 0, 0, 30, 30);  // v = -19
  // Background, empty cell + highlight, fading cell + highlight, flash.
  ASSERT_EQ(commands.size(), 6u);
  const DrawCommand& flash = commands[5];
  EXPECT_EQ(flash.blend, LIGHTBLEND);
  EXPECT_EQ(ColourOf(flash), (Rgb{19, 19, 19}));
  EXPECT_FLOAT_EQ(flash.alpha, 0.4f * 0.95f);
  EXPECT_EQ(flash.clip, (ClipRect{1, 1, 28, 28}));
  EXPECT_EQ(ColourOf(commands[3]), kOrange);
  EXPECT_FLOAT_EQ(commands[3].alpha, 0.95f);
}

TEST_F(GridRender, ShortAndZeroFades) {
  pzSettings::FadeTime = 1.0f;
  pzGrid board = FromPicture({"##", "##"});
  board.UpdateGrid();
  auto commands = Frame(board, 0, 0, 20, 20);
  // One frame at full filled colour with flash level 0 for each cell, then empty.
  ASSERT_EQ(commands.size(), 1u + 4u * 3u);
  EXPECT_EQ(ColourOf(commands[2]), kOrange);
  EXPECT_EQ(commands[2].alpha, 1.0f);
  EXPECT_EQ(ColourOf(commands[3]), kBlack);
  EXPECT_EQ(commands[3].blend, LIGHTBLEND);
  EXPECT_EQ(Frame(board, 0, 0, 20, 20).size(), 5u);

  pzSettings::FadeTime = 0.0f;
  pzGrid instant = FromPicture({"##", "##"});
  instant.UpdateGrid();
  EXPECT_EQ(Frame(instant, 0, 0, 20, 20).size(), 5u);
}

TEST_F(GridRender, FadeLengthSetToZeroMidFadeDividesByNothing) {
  pzGrid board = FromPicture({"#"});
  board.EraseBlock(0, 0);
  pzSettings::FadeTime = 0.0f;
  const auto commands = Frame(board, 0, 0, 30, 30);
  ASSERT_EQ(commands.size(), 2u);  // shown empty
  EXPECT_EQ(ColourOf(commands[1]), kSilver);
  EXPECT_EQ(board.GetGrid(0, 0), -19);  // still one step per frame
}

TEST_F(GridRender, HoverColours) {
  // The plus over a filled centre, a fading left cell and empty others; (2, 2) is filled but not covered.
  pzGrid board = FromPicture({"...", ".#.", "..#"});
  board._Grid[0][1] = -10;
  pzGrid plus;
  plus.Init3by3Piece(26);
  const auto cells = ByCell(Frame(board, 0, 0, 30, 30, &plus, 0, 0), 0, 0, 10, 10);
  const std::map<std::pair<int, int>, Rgb> firstColour = {
      {{0, 0}, kSilver}, {{1, 0}, kLime},   {{2, 0}, kSilver}, {{0, 1}, kLime},   {{1, 1}, kRed},
      {{2, 1}, kLime},   {{0, 2}, kSilver}, {{1, 2}, kLime},   {{2, 2}, kOrange},
  };
  for (const auto& [cell, colour] : firstColour) {
    ASSERT_TRUE(cells.count(cell)) << cell.first << "," << cell.second;
    EXPECT_EQ(ColourOf(cells.at(cell)[0]), colour) << cell.first << "," << cell.second;
  }
  // The fading cell shows lime first, then the fading orange over it.
  ASSERT_EQ(cells.at({0, 1}).size(), 2u);
  EXPECT_EQ(ColourOf(cells.at({0, 1})[1]), kOrange);
  EXPECT_FLOAT_EQ(cells.at({0, 1})[1].alpha, 0.5f);
}

TEST_F(GridRender, PieceOverTheEdgeShowsOnlyItsBoardCells) {
  pzGrid board;
  board.Init(4, 4);
  pzGrid plus;
  plus.Init3by3Piece(26);
  const auto commands = Frame(board, 0, 0, 40, 40, &plus, 2, 2);  // centre on (3, 3)
  EXPECT_EQ(commands.size(), 17u);  // background and the 16 board cells, nothing beyond
  std::set<std::pair<int, int>> lime;
  for (const auto& [cell, drawn] : ByCell(commands, 0, 0, 10, 10)) {
    if (ColourOf(drawn[0]) == kLime) lime.insert(cell);
  }
  EXPECT_EQ(lime, (std::set<std::pair<int, int>>{{3, 2}, {2, 3}, {3, 3}}));
}

TEST_F(GridRender, PointerOffTheBoardShowsOnlyBottomRightCells) {
  // The game passes (-2, -2) while the pointer is off the board: only the piece's box cell (2, 2) can
  // land on the board, at (0, 0).
  const std::set<int32_t> showing = {6, 11, 22, 25, 27, 31, 33};
  for (int32_t index = 0; index < 35; ++index) {
    pzGrid board;
    board.Init(5, 5);
    pzGrid piece;
    piece.Init3by3Piece(index);
    std::set<std::pair<int, int>> lime;
    for (const auto& [cell, drawn] : ByCell(Frame(board, 0, 0, 50, 50, &piece, -2, -2), 0, 0, 10, 10)) {
      if (ColourOf(drawn[0]) == kLime) lime.insert(cell);
    }
    const auto expected =
        showing.count(index) ? std::set<std::pair<int, int>>{{0, 0}} : std::set<std::pair<int, int>>{};
    EXPECT_EQ(lime, expected) << "piece " << index;
  }
}

TEST_F(GridRender, EmptyGridDrawsNothing) {
  pzGrid unsized;
  EXPECT_TRUE(Frame(unsized, 0, 0, 100, 100).empty());
}

TEST_F(GridRender, EveryLookDrawsTheGlassTheFadeAndTheFlashAsClassicDoesInItsOwnColours) {
  // A piece over a fading cell, an empty one and a taken one, above a filled cell left alone; every frame
  // of the fade and the one after, with glass off and on. Another look may add its cross over the taken
  // cell; apart from that each command is Classic's, in the look's colour for the same state.
  pzGrid piece;
  piece.Init(3, 1);
  for (int i = 0; i < 3; ++i) piece.FillGrid(i, 0, 1);
  const auto frames = [&](const TPalette& palette) {
    pzGrid board(palette);
    board.Init(3, 2);
    board.FillGrid(0, 0, 1);
    board.FillGrid(2, 0, 1);
    board.FillGrid(1, 1, 1);
    board.EraseBlock(0, 0);
    std::vector<std::vector<DrawCommand>> drawn;
    for (int frame = 0; frame <= 20; ++frame) drawn.push_back(Frame(board, 0, 0, 183, 122, &piece, 0, 0));
    return drawn;
  };
  const TPalette& classic = LookPalette(kLookClassic);
  for (const int look : {kLookColourSafe, kLookDark}) {
    const TPalette& palette = LookPalette(look);
    // Classic's colour for each state, and the look's.
    std::map<std::tuple<int, int, int>, Rgb> colourFor;
    for (const auto state : {&TPalette::Empty, &TPalette::Filled, &TPalette::Selected, &TPalette::Impossible,
                             &TPalette::Lines}) {
      const TColour& from = classic.*state;
      const TColour& to = palette.*state;
      colourFor[{from.r, from.g, from.b}] = Rgb{to.r, to.g, to.b};
    }
    for (const int glass : {0, 1}) {
      SCOPED_TRACE(std::string(pzSettings::LookName(look)) + ", glass " + std::to_string(glass));
      pzSettings::Glass = glass;
      const auto expected = frames(classic);
      const auto actual = frames(palette);
      for (size_t frame = 0; frame < expected.size(); ++frame) {
        std::vector<DrawCommand> drawn;
        for (const DrawCommand& c : actual[frame]) {
          const bool cross = c.kind == DrawCommand::Kind::Oval && palette.Mark.a > 0.0f &&
                             ColourOf(c) == (Rgb{palette.Mark.r, palette.Mark.g, palette.Mark.b});
          if (!cross) drawn.push_back(c);
        }
        ASSERT_EQ(drawn.size(), expected[frame].size()) << "frame " << frame;
        for (size_t k = 0; k < drawn.size(); ++k) {
          const DrawCommand& want = expected[frame][k];
          const DrawCommand& got = drawn[k];
          SCOPED_TRACE("frame " + std::to_string(frame) + ", command " + std::to_string(k));
          EXPECT_EQ(got.kind, want.kind);
          EXPECT_EQ((std::vector<float>{got.x, got.y, got.w, got.h}),
                    (std::vector<float>{want.x, want.y, want.w, want.h}));
          EXPECT_EQ(got.alpha, want.alpha);
          EXPECT_EQ(got.blend, want.blend);
          EXPECT_EQ(got.clip, want.clip);
          // The highlight's white and the flash's grey are the same in every look.
          const auto state = colourFor.find({want.r, want.g, want.b});
          const bool ownColour =
              want.blend == ALPHABLEND && want.kind == DrawCommand::Kind::Rect && state != colourFor.end();
          EXPECT_EQ(ColourOf(got), ownColour ? state->second : ColourOf(want));
        }
      }
    }
  }
}

TEST_F(GridRender, ATakenCellUnderThePieceCarriesACrossInTheLooksThatHaveOne) {
  // The plus over a 3 x 3 board of 61-pixel cells with a filled centre: only the centre is taken.
  pzGrid plus;
  plus.Init3by3Piece(26);
  for (const int look : {kLookClassic, kLookColourSafe, kLookDark}) {
    for (const int glass : {0, 1}) {
      SCOPED_TRACE("look " + std::to_string(look) + " glass " + std::to_string(glass));
      pzSettings::Glass = glass;
      const TPalette& palette = LookPalette(look);
      pzGrid board(palette);
      board.Init(3, 3);
      board.FillGrid(1, 1, 1);
      board.FillGrid(2, 2, 1);
      const auto commands = Frame(board, 0, 0, 183, 183, &plus, 0, 0);
      std::vector<DrawCommand> cross;
      for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Oval && !(ColourOf(c) == kWhite && glass != 0)) cross.push_back(c);
      }
      if (palette.Mark.a == 0.0f) {
        EXPECT_TRUE(cross.empty());
        continue;
      }
      ASSERT_GE(cross.size(), 8u);
      // Inside the taken cell's inner area (62..121 both ways), in the mark's colour at full strength, after
      // the cell's own drawing.
      const float middle = 61.0f + 30.5f;
      float lowest = 1e9f, highest = -1e9f;
      for (const DrawCommand& c : cross) {
        EXPECT_EQ(ColourOf(c), (Rgb{palette.Mark.r, palette.Mark.g, palette.Mark.b}));
        EXPECT_EQ(c.alpha, 1.0f);
        EXPECT_GE(c.x, 62.0f);
        EXPECT_GE(c.y, 62.0f);
        EXPECT_LE(c.x + c.w, 121.0f);
        EXPECT_LE(c.y + c.h, 121.0f);
        // Each dot lies on one of the two diagonals through the cell's middle.
        const float dx = c.x + c.w / 2.0f - middle;
        const float dy = c.y + c.h / 2.0f - middle;
        EXPECT_LE(std::min(std::abs(dx - dy), std::abs(dx + dy)), 1.0f) << dx << ", " << dy;
        lowest = std::min(lowest, dx);
        highest = std::max(highest, dx);
      }
      // Arms that span half the cell, through its middle, dots that overlap into strokes.
      EXPECT_GE(highest - lowest, 25.0f);
      EXPECT_LE(std::abs(highest + lowest), 1.0f);
      EXPECT_GE(cross[0].w, 2.0f * (highest - lowest) / static_cast<float>(cross.size()));
      // The taken cell is drawn in the taken colour first; no other cell gets a cross.
      const auto cells = ByCell(commands, 0, 0, 61, 61);
      EXPECT_EQ(ColourOf(cells.at({1, 1})[0]),
                (Rgb{palette.Impossible.r, palette.Impossible.g, palette.Impossible.b}));
      EXPECT_EQ(ColourOf(cells.at({0, 1})[0]),
                (Rgb{palette.Selected.r, palette.Selected.g, palette.Selected.b}));
      if (glass != 0) {
        EXPECT_EQ(cross[0].clip, (ClipRect{62, 62, 59, 59}));
      }
    }
  }
}

TEST_F(GridRender, ACrossStaysOneSmoothStrokeOnLargeCells) {
  // The same taken centre under the plus, on the default window's cells and on cells of a full-screen board.
  pzGrid plus;
  plus.Init3by3Piece(26);
  pzSettings::Glass = 0;
  const TPalette& palette = LookPalette(kLookColourSafe);
  ASSERT_GT(palette.Mark.a, 0.0f);
  for (const int32_t side : {183, 636, 1200}) {
    SCOPED_TRACE(side);
    pzGrid board(palette);
    board.Init(3, 3);
    board.FillGrid(1, 1, 1);
    const auto commands = Frame(board, 0, 0, side, side, &plus, 0, 0);
    // The arm that falls to the right: dots whose centres rise with their x.
    std::vector<DrawCommand> arm;
    for (const DrawCommand& c : commands) {
      if (c.kind != DrawCommand::Kind::Oval) continue;
      const float middle = static_cast<float>(side / 3) * 1.5f;
      const float dx = c.x + c.w / 2.0f - middle;
      const float dy = c.y + c.h / 2.0f - middle;
      if (std::abs(dx - dy) <= 1.0f) arm.push_back(c);
    }
    ASSERT_GE(arm.size(), 7u);
    std::sort(arm.begin(), arm.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.x < b.x; });
    // Between two neighbouring round dots of radius r, d apart, the stroke's edge dips by about d^2 / 8r:
    // about a pixel on the default cells, and no more on larger ones.
    for (size_t i = 1; i < arm.size(); ++i) {
      const float d = std::hypot(arm[i].x - arm[i - 1].x, arm[i].y - arm[i - 1].y);
      const float r = arm[i].w / 2.0f;
      EXPECT_LE(d * d / (8.0f * r), 1.4f) << "between dots " << i - 1 << " and " << i;
    }
  }
}

}  // namespace
