// The play screen as drawn: layout of the board and previews, the veil, the time bar and the score panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "replay.h"

namespace {

using namespace replay;
using platform::DrawCommand;
using platform::headless::Recorder;

// A recorded rectangle without its colour. Comparison is exact on the floats, so expected values
// must be the very numbers the layout yields, and the stream operator lets a failed EXPECT_EQ
// print the boxes readably.
struct Box {
  float x, y, w, h;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
  }
};

// A recorded text with everything that decides its look, compared exactly. The scale defaults to
// 1, so an expected line that names no scale also asserts that it was not shrunk.
struct Text {
  std::string text;
  float x, y;
  int r, g, b;
  float alpha;
  float scale = 1.0f;
  friend bool operator==(const Text&, const Text&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << "\"" << t.text << "\" at (" << t.x << ", " << t.y << ") colour (" << t.r << ", " << t.g
               << ", " << t.b << ") alpha " << t.alpha << " scale " << t.scale;
  }
};

// One frame of the loop, recording only what it draws.
const std::vector<DrawCommand>& DrawFrame() {
  // Clearing the recorder first drops the commands of earlier frames. The frame then runs the game
  // as well as drawing it, so pending clicks and an expired move timer take effect before the
  // picture. The result is a reference, not a copy: filter out what you need before drawing
  // another frame.
  Recorder().Reset();
  Play({Frame()});
  return Recorder().Commands();
}

// Picks rectangles by exact colour and alpha and keeps them in drawing order, so a comparison with
// an expected list checks the order too. Any other rectangle drawn in the same colour and alpha
// would be picked up as well.
std::vector<Box> Rects(const std::vector<DrawCommand>& commands, int r, int g, int b, float alpha) {
  std::vector<Box> boxes;
  for (const auto& c : commands) {
    if (c.kind == DrawCommand::Kind::Rect && c.r == r && c.g == g && c.b == b && c.alpha == alpha) {
      boxes.push_back({c.x, c.y, c.w, c.h});
    }
  }
  return boxes;
}

// The grids' backgrounds: the board, then the current, next and after-next pieces.
std::vector<Box> GridBackgrounds(const std::vector<DrawCommand>& commands) {
  return Rects(commands, 0, 0, 0, 1.0f);
}
// The alpha of 0.8 is what tells the veil from an opaque white rectangle.
std::vector<Box> Veils(const std::vector<DrawCommand>& commands) {
  return Rects(commands, 255, 255, 255, 0.8f);
}
std::vector<Box> TimeBars(const std::vector<DrawCommand>& commands) {
  return Rects(commands, 255, 0, 0, 0.8f);
}

// All texts in drawing order. A text command carries its scale in w, the field that holds the
// width of a rectangle.
std::vector<Text> Texts(const std::vector<DrawCommand>& commands) {
  std::vector<Text> texts;
  for (const auto& c : commands) {
    if (c.kind == DrawCommand::Kind::Text) texts.push_back({c.text, c.x, c.y, c.r, c.g, c.b, c.alpha, c.w});
  }
  return texts;
}

// A line of the game-over message: dark blue, centred on x, top at y.
Text Centred(const std::string& text, int x, int y) {
  return {text, static_cast<float>(x - TextWidth(text) / 2), static_cast<float>(y), 0, 0, 100, 1.0f};
}
// A panel line, placed by its left edge. An alpha of 0.5 marks the hotseat player who is waiting.
Text Black(const std::string& text, int x, int y, float alpha = 1.0f) {
  return {text, static_cast<float>(x), static_cast<float>(y), 0, 0, 0, alpha};
}

class GameRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  // The current state outlives a test, so it is emptied here; otherwise the last game would still
  // be in place when the next test starts.
  void TearDown() override { pzState::CurrentState.reset(); }
};

TEST_F(GameRenderTest, BoardPreviewsVeilAndTimeBarStandWhereTheLayoutPutsThem) {
  struct Case {
    int height;
    std::vector<Box> grids;
    Box veil, bar;
  };
  const Case cases[] = {
      {500,
       {{10, 135, 305, 305}, {75, 10, 114, 114}, {10, 67, 54, 54}, {10, 10, 54, 54}},
       {10, 10, 55, 55},
       {195, 10, 81, 115}},
      {600,
       // The footer grows with the text to a tenth of the height: the board is 10 pixels less, centred, and
       // the header moves with its left edge.
       {{15, 160, 370, 370}, {95, 10, 138, 138}, {15, 80, 66, 66}, {15, 10, 66, 66}},
       {15, 10, 68, 68},
       {240, 10, 100, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    StartHeadless(c.height);
    StartGame(GameMode::Custom);
    const auto& commands = DrawFrame();
    EXPECT_EQ(GridBackgrounds(commands), c.grids);
    EXPECT_EQ(Veils(commands), std::vector<Box>{c.veil});
    EXPECT_EQ(TimeBars(commands), std::vector<Box>{c.bar});
    // The veil lies over the piece after next: it comes after that preview's last cell.
    const auto veil = std::find_if(commands.begin(), commands.end(), [](const DrawCommand& d) {
      return d.kind == DrawCommand::Kind::Rect && d.r == 255 && d.g == 255 && d.b == 255 && d.alpha == 0.8f;
    });
    const auto lastCellOfPreview =
        std::find_if(commands.rbegin(), commands.rend(), [&](const DrawCommand& d) {
          return d.kind == DrawCommand::Kind::Rect && d.x < c.veil.x + c.veil.w &&
                 d.y < c.veil.y + c.veil.h && d.alpha == 1.0f;
        });
    EXPECT_GT(veil - commands.begin(), commands.rend() - lastCellOfPreview - 1);
  }
}

TEST_F(GameRenderTest, TimeBarShrinksWithTheTimeLeft) {
  struct Case {
    int32_t limit;
    int waited;
    float height;  // 0: no bar
  };
  // The height is 115 times the share of time left: with 12500 of 25000 ms gone it is 57.5, and
  // with 1 ms left 115 / 25000.
  const Case cases[] = {
      {25000, 0, 115.0f}, {25000, 12500, 57.5f}, {25000, 24999, 115.0f / 25000.0f},
      {1, 0, 115.0f},     {1, 1, 115.0f},  // the move was skipped at 1 ms and the next one has its full time
      {0, 0, 0.0f},       {-5, 0, 0.0f},   // no time per move: a skip every frame, nothing to show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " ms, " << c.waited << " ms waited");
    StartHeadless();
    pzSettings::Movetime = c.limit;
    // Without a skip limit, the skips made by the timer cannot end the game. A finished game shows
    // no bar either, so an empty result here must come from the time limit.
    pzSettings::Skips = -1;
    StartGame(GameMode::Custom);
    Play({Wait(c.waited)});
    const auto bars = TimeBars(DrawFrame());
    if (c.height == 0.0f) {
      EXPECT_TRUE(bars.empty());
    } else {
      ASSERT_EQ(bars.size(), 1u);
      EXPECT_EQ(bars[0], (Box{195, 10, 81, c.height}));
    }
  }
}

TEST_F(GameRenderTest, SinglePlayerPanelShowsScoreMovesAndSkips) {
  struct Case {
    GameMode mode;
    std::vector<Text> texts;
  };
  // Standard and Custom count the moves down from 35, while Survival counts placed pieces up from
  // 0. Standard has no skip text. The skips stand at x 162, half the 325 pixel window in whole
  // pixels.
  const Case cases[] = {
      {GameMode::Standard, {Black("Score: 0", 10, 450), Black("Moves: 35", 10, 470)}},
      {GameMode::Survival,
       {Black("Score: 0", 10, 450), Black("Moves: 0", 10, 470), Black("Skips: 0", 162, 450)}},
      {GameMode::Custom,
       {Black("Score: 0", 10, 450), Black("Moves: 35", 10, 470), Black("Skips: 3", 162, 450)}},
  };
  for (const Case& c : cases) {
    StartHeadless();
    StartGame(c.mode);
    EXPECT_EQ(Texts(DrawFrame()), c.texts);
  }
}

TEST_F(GameRenderTest, SurvivalCountsPlacedPiecesAndShowsTheEndAtTheFirstSkip) {
  const auto game = StartGame(GameMode::Survival);
  Play({Left(Cell(*game, 2, 2))});
  const int32_t score = game->_Score[0];
  EXPECT_EQ(Texts(DrawFrame()), (std::vector<Text>{Black("Score: " + std::to_string(score), 10, 450),
                                                   Black("Moves: 1", 10, 470), Black("Skips: 0", 162, 450)}));

  // Survival allows no skips, so this one ends the game. It costs no points, which is why the same
  // score is expected in the panel and in the final line.
  Play({Right(5, 5)});
  const auto& commands = DrawFrame();
  ASSERT_NE(game->IsGameOver(), 0);
  EXPECT_EQ(Texts(commands),
            (std::vector<Text>{Black("Score: " + std::to_string(score), 10, 450), Black("Moves: 1", 10, 470),
                               Centred("Game Over!", 162, 250),
                               Centred("Survival game Score of " + std::to_string(score), 162, 280),
                               Centred("Click to continue.", 162, 310),
                               Centred("New best score!", 162, 340),  // the first Survival game
                               Centred("Code: " + game->_Code, 162, 370)}));
  EXPECT_TRUE(TimeBars(commands).empty());
  EXPECT_EQ(Veils(commands).size(), 1u);  // the board and previews stay on screen
}

TEST_F(GameRenderTest, FinalLineShowsANegativeScore) {
  pzSettings::Moves = 3;
  StartGame(GameMode::Custom);
  // The first two skips cost 7 each. The third uses the last move and ends the game without a
  // penalty, which leaves -14.
  Play({Right(5, 5), Frame(), Right(5, 5), Frame(), Right(5, 5)});
  const auto texts = Texts(DrawFrame());
  // The three panel texts come first, then "Game Over!" at index 3 and the score line at index 4.
  // The count is asserted before indexing.
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[1], Black("Moves: 0", 10, 470));
  EXPECT_EQ(texts[2], Black("Skips: 0", 162, 450));
  EXPECT_EQ(texts[4], Centred("Custom game Score of -14", 162, 280));
}

TEST_F(GameRenderTest, GameOverLineTooWideForTheWindowIsDrawnAtTheLargestScaleThatFits) {
  struct Case {
    int height;
    GameMode mode;
    int32_t score;
    std::string line;
    int y;
    bool fits;
  };
  const Case cases[] = {
      // At the default size the window less its margins is 305 pixels wide.
      {500, GameMode::Standard, 5, "Standard game Score of 5", 280, true},         // 304 pixels
      {500, GameMode::Survival, 95, "Survival game Score of 95", 280, true},       // 301
      {500, GameMode::Standard, 95, "Standard game Score of 95", 280, false},      // 317
      {500, GameMode::Standard, -231, "Standard game Score of -231", 280, false},  // 329: past the window
      // Lower windows draw smaller text, 30 pixels apart at 500 scaled alike.
      {400, GameMode::Standard, 0, "Standard game Score of 0", 224, false},
      {400, GameMode::Survival, -7, "Click to continue.", 248, true},
      {200, GameMode::Hotseat, 0, "Click to continue.", 112, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " at height " << c.height);
    StartHeadless(c.height);
    const auto game = StartGame(c.mode);
    game->_Score[0] = c.score;
    game->GameOver();
    const auto texts = Texts(DrawFrame());
    const auto line =
        std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == c.line; });
    ASSERT_NE(line, texts.end());
    const int width = pzGame::GetWidthForHeight(c.height);
    if (c.fits) {
      EXPECT_EQ(*line, Centred(c.line, width / 2, c.y));  // exactly as ever
      continue;
    }
    // Same top and colour; at most the window less 10 pixels a side, and no less; the same centre.
    EXPECT_EQ(line->y, static_cast<float>(c.y));
    EXPECT_EQ((std::vector<int>{line->r, line->g, line->b}), (std::vector<int>{0, 0, 100}));
    const float drawn = static_cast<float>(TextWidth(c.line)) * line->scale;
    EXPECT_LT(line->scale, 1.0f);
    EXPECT_GE(line->x, 10.0f);
    EXPECT_NEAR(drawn, static_cast<float>(width - 20), 0.01f);
    EXPECT_LE(line->x + drawn, static_cast<float>(width - 10) + 0.01f);
    EXPECT_NEAR(line->x + drawn / 2.0f, static_cast<float>(width) / 2.0f, 0.51f);
  }
}

TEST_F(GameRenderTest, HotseatPanelHighlightsThePlayerToMove) {
  const auto game = StartGame(GameMode::Hotseat);
  EXPECT_EQ(Texts(DrawFrame()),
            (std::vector<Text>{Black("P1 Score: 0", 10, 450), Black("Skips: 3", 162, 450),
                               Black("P2 Score: 0", 10, 470, 0.5f), Black("Skips: 3", 162, 470, 0.5f)}));
  // Player 1 skips, pays 7 points and one skip, and the turn passes, so the full and the half
  // alpha change rows.
  Play({Right(5, 5)});
  EXPECT_EQ(Texts(DrawFrame()),
            (std::vector<Text>{Black("P1 Score: -7", 10, 450, 0.5f), Black("Skips: 2", 162, 450, 0.5f),
                               Black("P2 Score: 0", 10, 470), Black("Skips: 3", 162, 470)}));
}

TEST_F(GameRenderTest, HotseatWithoutSkipLimitShowsOnlyScoresAndItsEndHasNoScoreLine) {
  pzSettings::Skips = -1;
  pzSettings::Moves = 1;  // two moves in all
  const auto game = StartGame(GameMode::Hotseat);
  // Player 1 pays 7 for the first skip; player 2's skip uses the last move and is free. The turn
  // still passes after it, so player 1's row is the highlighted one at the end.
  Play({Right(5, 5), Frame(), Right(5, 5)});
  const auto& commands = DrawFrame();
  EXPECT_EQ(Texts(commands),
            (std::vector<Text>{Black("P1 Score: -7", 10, 450), Black("P2 Score: 0", 10, 470, 0.5f),
                               Centred("Game Over!", 162, 250), Centred("Click to continue.", 162, 280)}));
  EXPECT_EQ(game->_Code, "") << "a code holds no fewer than 3 moves each: this game has none to show";

  // With a code, it stands under the last line.
  pzSettings::Moves = 3;
  const auto coded = StartGame(GameMode::Hotseat);
  coded->GameOver();
  const auto texts = Texts(DrawFrame());
  ASSERT_FALSE(coded->_Code.empty());
  EXPECT_EQ(texts.back().text, "Code: " + coded->_Code);  // 17 characters: drawn smaller, to fit
  // Third line of the message: 250, 280, 310. Shrinking a line to fit leaves its top where it was.
  EXPECT_EQ(texts.back().y, 310.0f);
  EXPECT_TRUE(TimeBars(commands).empty());
}

TEST_F(GameRenderTest, APausedGameShowsItsPanelAndThePauseLinesInPlaceOfTheBoard) {
  struct Case {
    int height;
    GameMode mode;
    std::vector<Text> panel;
  };
  // At height 500 the board's place is 125 to 450 pixels down: its middle is at 287.
  const Case cases[] = {
      {500, GameMode::Standard, {Black("Score: 0", 10, 450), Black("Moves: 35", 10, 470)}},
      {500,
       GameMode::Hotseat,
       {Black("P1 Score: 0", 10, 450), Black("Skips: 3", 162, 450), Black("P2 Score: 0", 10, 470, 0.5f),
        Black("Skips: 3", 162, 470, 0.5f)}},
  };
  for (const Case& c : cases) {
    StartHeadless(c.height);
    StartGame(c.mode);
    Play({Key(KEY_P), Frame()});
    const auto& commands = DrawFrame();
    auto expected = c.panel;
    expected.push_back(Centred("Paused", 162, 257));
    expected.push_back(Centred("Press P to continue", 162, 287));
    EXPECT_EQ(Texts(commands), expected);
    // No board, no previews, no veil, no time bar: nothing but the clear and the text.
    for (const auto& command : commands) {
      EXPECT_TRUE(command.kind == DrawCommand::Kind::Clear || command.kind == DrawCommand::Kind::Text);
    }
  }

  // In a small window the lines are as much smaller as the window, and stand in the middle of the board's
  // place (50 to 150 pixels down), 30 pixels of the default window apart.
  StartHeadless(200);
  StartGame(GameMode::Survival);
  Play({Key(KEY_PAUSE), Frame()});
  const auto& commands = DrawFrame();
  const auto line = std::find_if(commands.begin(), commands.end(), [](const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Text && c.text == "Press P to continue";
  });
  ASSERT_NE(line, commands.end());
  EXPECT_EQ(line->fontSize, 8);
  EXPECT_EQ(line->y, 100.0f);
  EXPECT_EQ((line - 1)->text, "Paused");
  EXPECT_EQ((line - 1)->y, 88.0f);
}

TEST_F(GameRenderTest, EveryTextGrowsWithTheLayoutAndStaysInItsPlace) {
  // The default window, a start at 600, a hand-edited 1000 and the tallest a 1080-pixel-wide screen holds.
  for (const int height : {500, 600, 1000, 1506}) {
    SCOPED_TRACE(testing::Message() << "height " << height);
    const auto scaled = [height](int v) { return v * height / 500; };
    for (const bool paused : {false, true}) {
      StartHeadless(height);
      const auto game = StartGame(GameMode::Standard);
      auto* const single = dynamic_cast<pzStandardGame*>(game.get());
      ASSERT_TRUE(single);
      if (paused) {
        Play({Key(KEY_P), Frame()});
      } else {
        single->_BestLine = "New best score!";
        game->GameOver();
      }
      const auto& commands = DrawFrame();
      const TPlayBox& board = game->_Layout.board;
      std::vector<const DrawCommand*> lines;
      for (const DrawCommand& c : commands) {
        if (c.kind != DrawCommand::Kind::Text) continue;
        EXPECT_EQ(c.fontSize, scaled(22)) << c.text;
        if (c.text.rfind("Score: ", 0) == 0) {
          // On the board's left edge, as in the default window.
          EXPECT_EQ(
              (std::vector<float>{c.x, c.y}),
              (std::vector<float>{static_cast<float>(board.x), static_cast<float>(height - scaled(50))}));
          EXPECT_GE(c.y, static_cast<float>(board.y + board.size)) << "under the board";
        } else if (c.text.rfind("Moves: ", 0) == 0) {
          EXPECT_EQ(c.y, static_cast<float>(height - scaled(30)));
        } else {
          lines.push_back(&c);
        }
      }
      ASSERT_EQ(lines.size(), paused ? 2u : 5u);
      // The game-over and pause lines: inside the board, one line height or more apart.
      SetImageFont(game->_Font);
      const int lineHeight = TextHeight("|");
      for (size_t i = 0; i < lines.size(); ++i) {
        const DrawCommand& line = *lines[i];
        EXPECT_GE(line.x, static_cast<float>(board.x)) << line.text;
        EXPECT_LE(line.x + static_cast<float>(TextWidth(line.text)) * line.w,
                  static_cast<float>(board.x + board.size))
            << line.text;
        EXPECT_GE(line.y, static_cast<float>(board.y)) << line.text;
        EXPECT_LE(line.y + static_cast<float>(lineHeight), static_cast<float>(board.y + board.size))
            << line.text;
        if (i > 0) {
          EXPECT_GE(line.y - lines[i - 1]->y, static_cast<float>(lineHeight) * 0.8f) << line.text;
        }
      }
    }
  }
}

TEST_F(GameRenderTest, CtrlCShowsForAMomentThatTheCodeWasCopied) {
  const auto game = StartGame(GameMode::Custom);
  ASSERT_FALSE(game->_Code.empty());
  const auto notices = [] {
    std::vector<std::string> found;
    for (const Text& t : Texts(DrawFrame())) {
      if (t.text.find("clipboard") != std::string::npos) found.push_back(t.text);
    }
    return found;
  };
  EXPECT_TRUE(notices().empty()) << "nothing until the player copies";
  Play({Key(KEY_C, MOD_CONTROL)});
  EXPECT_EQ(notices(), std::vector<std::string>{"Code copied to the clipboard."});
  platform::headless::Time().Advance(int64_t{pzGame::kCopyNoticeMs + 100} * 1000000);
  EXPECT_TRUE(notices().empty()) << "gone after a moment";
}

}  // namespace
