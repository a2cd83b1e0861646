// One frame of a game on the real OpenGL renderer, offscreen: cell colours, the veil and the time bar; in the
// other looks, the board's states with the cross over a taken cell, and Dark's window, plate and menus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "platform/testing/sdl_probes.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "state/state.h"
#include "textcolour/palette.h"

namespace {

using platform::Pixel;
using platform::ReadPixelForTesting;

constexpr Pixel kWhite{255, 255, 255};
constexpr Pixel kSilver{191, 191, 191};
constexpr Pixel kOrange{255, 165, 0};
constexpr Pixel kBlack{0, 0, 0};
// The veil: white at alpha 0.8 over silver, orange and black.
constexpr Pixel kVeiledSilver{242, 242, 242};
constexpr Pixel kVeiledOrange{255, 237, 204};
constexpr Pixel kVeiledBlack{204, 204, 204};
// The time bar: red at alpha 0.8 over the white background.
constexpr Pixel kBar{255, 51, 51};

bool Near(const Pixel& a, const Pixel& b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

Pixel PixelOf(const TColour& c) { return {c.r, c.g, c.b}; }
// top at alpha over under, as the renderer blends.
Pixel Over(const TColour& top, float alpha, const Pixel& under) {
  const auto mix = [alpha](int t, int u) {
    return static_cast<int>(static_cast<float>(t) * alpha + static_cast<float>(u) * (1.0f - alpha) + 0.5f);
  };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}
// How many pixels of the area are within 1 of colour: the solid cores of glyphs drawn in it.
int CountNear(const platform::ClipRect& area, const Pixel& colour) {
  int count = 0;
  for (const Pixel& p : platform::ReadPixelsForTesting(area)) count += Near(p, colour) ? 1 : 0;
  return count;
}

// A Custom game with seed 1 (pieces 34, 8, 2 first) in a 325 x 500 window on the OpenGL renderer, timed by a
// clock that only the test moves. A machine without an OpenGL renderer fails here.
class GamePixel : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::ResetForTesting();
    auto clock = std::make_unique<platform::ManualClock>();
    clock->Advance(int64_t{5'000} * 1'000'000);
    clock_ = clock.get();
    platform::UseWindowSystem(platform::MakeSdlWindowSystem(std::move(clock)));
    ASSERT_EQ(Graphics(325, 500), 1) << GraphicsError();
    const IncbinData font = EmbeddedFontData();
    RegisterIncbin("ARLRDBD.TTF", font.data, font.size);
    SetClsColor(255, 255, 255);

    pzSettings::ResetToDefaults();
    pzSettings::Glass = 0;
    pzSettings::Seed = 1;
    game_ = MakeGame(GameMode::Custom);
    pzState::CurrentState = game_;
  }
  void TearDown() override {
    pzState::CurrentState.reset();
    game_.reset();
    platform::ResetForTesting();
  }

  // The frame loop's steps up to the flip, which would show the frame and leave nothing to read back.
  static void DrawFrame() {
    pzState::RunCurrent();
    Cls();
    pzState::RenderCurrent();
  }

  platform::ManualClock* clock_ = nullptr;
  std::shared_ptr<pzGame> game_;
};

TEST_F(GamePixel, BoardPreviewsVeilAndTimeBar) {
  // Piece 34 (110 / 010 / 110) with its box corner on cell (1, 1): fills (1, 1), (2, 1), (2, 2), (1, 3), (2,
  // 3).
  ASSERT_EQ(game_->PlacePiece(1, 1), 0);
  DrawFrame();

  // Board at (10, 135), cells 61 pixels apart, each inset by 1.
  EXPECT_PRED2(Near, ReadPixelForTesting(40, 165), kSilver);   // cell (0, 0)
  EXPECT_PRED2(Near, ReadPixelForTesting(101, 226), kOrange);  // cell (1, 1)
  EXPECT_PRED2(Near, ReadPixelForTesting(162, 287), kOrange);  // cell (2, 2)
  EXPECT_PRED2(Near, ReadPixelForTesting(101, 287), kSilver);  // cell (1, 2)
  EXPECT_PRED2(Near, ReadPixelForTesting(70, 165), kBlack);    // the line between cells (0, 0) and (1, 0)
  EXPECT_PRED2(Near, ReadPixelForTesting(100, 440), kWhite);   // below the board

  // The placement moved the queue on: the current piece, 8 (110 / 010 / 010), at (75, 10) with cells 38
  // apart; the next, 2 (000 / 111 / 010), at (10, 67) and the one after, 19 (000 / 010 / 010), at (10, 10)
  // under the veil, both with cells 18 apart.
  EXPECT_PRED2(Near, ReadPixelForTesting(94, 29), kOrange);
  EXPECT_PRED2(Near, ReadPixelForTesting(170, 29), kSilver);
  EXPECT_PRED2(Near, ReadPixelForTesting(19, 76), kSilver);
  EXPECT_PRED2(Near, ReadPixelForTesting(19, 94), kOrange);
  EXPECT_PRED2(Near, ReadPixelForTesting(19, 19), kVeiledSilver);
  EXPECT_PRED2(Near, ReadPixelForTesting(37, 37), kVeiledOrange);
  EXPECT_PRED2(Near, ReadPixelForTesting(27, 19), kVeiledBlack);
  EXPECT_PRED2(Near, ReadPixelForTesting(64, 40), kWhite);  // right of the veil

  // The time bar at (195, 10), 81 wide, 115 high when the move begins.
  EXPECT_PRED2(Near, ReadPixelForTesting(195, 10), kBar);
  EXPECT_PRED2(Near, ReadPixelForTesting(275, 124), kBar);
  EXPECT_PRED2(Near, ReadPixelForTesting(276, 60), kWhite);
  EXPECT_PRED2(Near, ReadPixelForTesting(235, 125), kWhite);

  // Half the time gone: the bar has shrunk toward its top edge.
  clock_->Advance(int64_t{12'500} * 1'000'000);
  DrawFrame();
  EXPECT_PRED2(Near, ReadPixelForTesting(235, 40), kBar);
  EXPECT_PRED2(Near, ReadPixelForTesting(235, 100), kWhite);
}

// The same game in another look: the test chooses the look and starts the game again in it.
class LookPixel : public GamePixel {
 protected:
  void TearDown() override {
    pzSettings::Look = kLookClassic;
    GamePixel::TearDown();
  }

  // Starts the game in `look`, places piece 34 (110 / 010 / 110) with its box on cell (1, 1), filling (1, 1),
  // (2, 1), (2, 2), (1, 3) and (2, 3), and holds the next piece, 8 (110 / 010 / 010), with its box on (0, 0):
  // over (0, 0), (1, 0) and (1, 2), which are free, and (1, 1), which is taken.
  void StartGame(int look) {
    pzSettings::Look = look;
    game_ = MakeGame(GameMode::Custom);
    pzState::CurrentState = game_;
    ASSERT_EQ(game_->PlacePiece(1, 1), 0);
    game_->_tx = 1;
    game_->_ty = 1;
  }
  // The frame loop's clear in the look's background and its render, without the flip that would leave
  // nothing to read back, and without a Run that would move the piece to the pointer.
  static void DrawLookFrame() {
    const TColour& background = LookPalette(pzSettings::Look).Background;
    SetClsColor(background.r, background.g, background.b);
    Cls();
    pzState::RenderCurrent();
  }

  // The middle of board cell (i, j): the board stands at (10, 135), its cells 61 pixels apart.
  static int CellX(int i) { return 10 + 61 * i + 30; }
  static int CellY(int j) { return 135 + 61 * j + 30; }
};

TEST_F(LookPixel, TheBoardShowsThePalettesStatesAndACrossOverTheTakenCell) {
  for (const int look : {kLookColourSafe, kLookDark}) {
    SCOPED_TRACE(pzSettings::LookName(look));
    StartGame(look);
    DrawLookFrame();
    const TPalette& p = LookPalette(look);
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(0), CellY(1)), PixelOf(p.Empty));
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(2), CellY(2)), PixelOf(p.Filled));
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(0), CellY(0)), PixelOf(p.Selected));  // fits
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(1), CellY(2)), PixelOf(p.Selected));
    EXPECT_PRED2(Near, ReadPixelForTesting(70, 165), PixelOf(p.Lines));  // between cells (0, 0) and (1, 0)
    // Taken: a cross through the middle, its arms on the diagonals, the taken colour between them.
    const int x = CellX(1);
    const int y = CellY(1);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {10, 10}, {-10, 10}, {10, -10}}) {
      EXPECT_PRED2(Near, ReadPixelForTesting(x + dx, y + dy), PixelOf(p.Mark)) << dx << ", " << dy;
    }
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, -12}, {12, 0}, {0, 12}, {-25, -25}}) {
      EXPECT_PRED2(Near, ReadPixelForTesting(x + dx, y + dy), PixelOf(p.Impossible)) << dx << ", " << dy;
    }
    // No cross where the piece fits or where nothing hovers.
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(2) + 10, CellY(2) + 10), PixelOf(p.Filled));
    EXPECT_PRED2(Near, ReadPixelForTesting(CellX(0) + 10, CellY(0) + 10), PixelOf(p.Selected));
    EXPECT_PRED2(Near, ReadPixelForTesting(300, 60), PixelOf(p.Background));  // right of the time bar
    pzState::CurrentState.reset();
  }
}

TEST_F(LookPixel, DarkDrawsTheWindowTimeBarVeilAndPanelOnItsBackground) {
  StartGame(kLookDark);
  DrawLookFrame();
  const TPalette& p = LookPalette(kLookDark);
  const Pixel background = PixelOf(p.Background);
  EXPECT_PRED2(Near, ReadPixelForTesting(300, 60), background);
  EXPECT_PRED2(Near, ReadPixelForTesting(5, 440), background);  // beside the board, above the panel
  // The time bar at (195, 10), its colour at 0.8 over the background.
  EXPECT_PRED2(Near, ReadPixelForTesting(235, 60), Over(p.TimeBar, 0.8f, background));
  // The piece after next, 19 (000 / 010 / 010), at (10, 10) under the veil: an empty cell and a line.
  EXPECT_PRED2(Near, ReadPixelForTesting(19, 19), Over(p.Veil, 0.8f, PixelOf(p.Empty)));
  EXPECT_PRED2(Near, ReadPixelForTesting(27, 19), Over(p.Veil, 0.8f, PixelOf(p.Lines)));
  // "Score: 0" at (10, 450) in the text colour.
  EXPECT_GT(CountNear({10, 450, 100, 25}, PixelOf(p.Text)), 20);
}

TEST_F(LookPixel, DarkGameOverLinesStandOnAPlateOverTheBoard) {
  StartGame(kLookDark);
  game_->GameOver();
  DrawLookFrame();
  const TPalette& p = LookPalette(kLookDark);
  // Custom keeps no best score: three lines from y 250, 30 apart, and the game's code in the fifth line's
  // place (y 370), on a plate from 245 to 400 across the window. Left of the centred text, it dims the empty
  // cells (0, 1), (0, 2) and (0, 3); the filled cell (2, 1) shows whole above it, the empty cell (2, 4)
  // below it. The code's light text would not read on the light filled and fitting cells without it.
  ASSERT_FALSE(game_->_Code.empty());
  EXPECT_PRED2(Near, ReadPixelForTesting(20, 250), Over(p.Plate, p.Plate.a, PixelOf(p.Empty)));
  EXPECT_PRED2(Near, ReadPixelForTesting(20, 300), Over(p.Plate, p.Plate.a, PixelOf(p.Empty)));
  EXPECT_PRED2(Near, ReadPixelForTesting(20, 370), Over(p.Plate, p.Plate.a, PixelOf(p.Empty))) << "code line";
  EXPECT_PRED2(Near, ReadPixelForTesting(CellX(2), 240), PixelOf(p.Filled)) << "above the plate";
  EXPECT_PRED2(Near, ReadPixelForTesting(CellX(2), 405), PixelOf(p.Empty)) << "below the plate";
  for (const int line : {0, 1, 2, 4}) {
    EXPECT_GT(CountNear({40, 250 + 30 * line, 245, 25}, PixelOf(p.Notice)), 20) << "line " << line;
  }

  // Hotseat's two lines and its code in the third line's place (y 310), on a plate from 245 to 340.
  game_ = MakeGame(GameMode::Hotseat);
  pzState::CurrentState = game_;
  ASSERT_FALSE(game_->_Code.empty());
  game_->GameOver();
  DrawLookFrame();
  EXPECT_PRED2(Near, ReadPixelForTesting(20, 310), Over(p.Plate, p.Plate.a, PixelOf(p.Empty))) << "code line";
  EXPECT_PRED2(Near, ReadPixelForTesting(20, 345), PixelOf(p.Empty)) << "below the plate";
  EXPECT_GT(CountNear({40, 310, 245, 25}, PixelOf(p.Notice)), 20) << "code line";
}

TEST_F(LookPixel, DarkMenusAreLightTextOnTheDarkBackground) {
  pzSettings::Look = kLookDark;
  const auto menu = std::make_shared<pzMenuState>()->Init();
  pzState::CurrentState = menu;
  const TPalette& p = LookPalette(kLookDark);
  for (const bool settings : {false, true}) {
    SCOPED_TRACE(settings ? "settings menu" : "main menu");
    if (settings) {
      menu->_Menu->Disable();
      menu->_Settings->Enable();
    }
    DrawLookFrame();
    EXPECT_PRED2(Near, ReadPixelForTesting(300, 20), PixelOf(p.Background));
    // The first row at (30, 40), and the credit lines at half size from (10, 462).
    EXPECT_GT(CountNear({30, 40, 200, 25}, PixelOf(p.Text)), 20);
    EXPECT_GT(CountNear({10, 462, 150, 30}, PixelOf(p.Credits)), 5);
  }
  // Row 7 names the look.
  EXPECT_EQ(menu->_Settings->GetText(7), "Look: Dark");
  EXPECT_GT(CountNear({30, 40 + 7 * 45, 150, 25}, PixelOf(p.Text)), 20);
}

}  // namespace
