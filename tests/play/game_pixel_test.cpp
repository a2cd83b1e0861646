// One frame of a game on the real OpenGL renderer, offscreen: cell colours, the veil and the time bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "platform/testing/sdl_probes.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "state/state.h"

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

    pzSettings::Height = 500;
    pzSettings::Glass = 0;
    pzSettings::FadeTime = 20.0f;
    pzSettings::GameWidth = 5;
    pzSettings::GameHeight = 5;
    pzSettings::Movetime = 25000;
    pzSettings::Moves = 35;
    pzSettings::Skips = 3;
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

}  // namespace
