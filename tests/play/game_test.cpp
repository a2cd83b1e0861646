// Game rules and turn flow, played as replays: placing, refusing, skipping, limits, the move timer, leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "play/game.h"
#include "play/modes.h"
#include "replay.h"

namespace {

using namespace replay;

// Everything a move can change, to compare before and after.
struct Snapshot {
  std::vector<int32_t> score, skips;
  int32_t turnsleft = 0, movecounter = 0, player = 0, deadline = 0, gameOver = 0;
  std::vector<Grid> queue;
  std::vector<std::vector<int32_t>> board;

  explicit Snapshot(const pzGame& g)
      : score(g._Score),
        skips(g._Skips),
        turnsleft(g._turnsleft),
        movecounter(g._movecounter),
        player(g._Player),
        deadline(g._deadline),
        gameOver(g._GameOver),
        queue(g._NextGrid),
        board(g._MainGrid->_Grid) {}
  bool operator==(const Snapshot&) const = default;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { pzState::CurrentState.reset(); }
};

// Board cells filled with 1, as (column, row) pairs, in column-then-row order.
std::vector<std::pair<int, int>> FilledCells(const pzGame& game) {
  std::vector<std::pair<int, int>> cells;
  for (int x = 0; x < game._MainGrid->GetWidth(); ++x) {
    for (int y = 0; y < game._MainGrid->GetHeight(); ++y) {
      if (game._MainGrid->GetGrid(x, y) == 1) cells.emplace_back(x, y);
    }
  }
  return cells;
}

TEST_F(GameTest, PlacementCentresTheBoxOnThePointerUsesAMoveAndPassesTheTurn) {
  pzSettings::Seed = 1;  // a hotseat game with seed 1 deals the T (piece 0), then pieces 14, 30, 2
  const auto game = StartGame(GameMode::Hotseat);
  Play({Wait(1000), Left(Cell(*game, 2, 2)), Frame()});

  EXPECT_EQ(FilledCells(*game), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}, {3, 2}}));
  EXPECT_EQ(game->_Score, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(game->_Player, 1);
  EXPECT_EQ(game->GetRemainingMoves(), 69);
  EXPECT_EQ(game->_movecounter, 1);
  EXPECT_EQ(game->GetTimeLeft(), 25000);  // the timer restarted at the placement
  EXPECT_EQ(PieceIndex(*game->_NextGrid[0]), 14);
  EXPECT_EQ(PieceIndex(*game->_NextGrid[1]), 30);
  EXPECT_EQ(PieceIndex(*game->_NextGrid[2]), 2);
}

TEST_F(GameTest, RefusedPlacementChangesNothing) {
  struct Case {
    const char* what;
    Point pointer;
  };
  pzSettings::Seed = 1;
  const auto probe = MakeGame(GameMode::Hotseat);
  const Case cases[] = {
      {"pointer off the board", {5, 5}},
      {"box hanging over the top edge", Cell(*probe, 0, 0)},
      {"a cell on a taken cell", Cell(*probe, 2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartHeadless();
    pzSettings::Seed = 1;
    const auto game = StartGame(GameMode::Hotseat);
    game->_MainGrid->FillGrid(2, 2, 1);
    Play({Move(c.pointer), Frame()});  // the pointer's cell is read before anything is placed
    const Snapshot before(*game);
    Play({Wait(1000), Left(c.pointer), Frame()});
    EXPECT_EQ(Snapshot(*game), before);
    // The refusal can be retried elsewhere at once.
    Play({Left(Cell(*game, 3, 1)), Frame()});
    EXPECT_EQ(game->_movecounter, 1);
  }
}

TEST_F(GameTest, PlacementThatClearsTwoRectanglesScoresTheirSum) {
  const auto game = StartGame(GameMode::Custom);
  game->_NextGrid[0]->Init3by3Piece(4);  // the bar of three
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {3, 1}, {2, 2}, {3, 2}})
    game->_MainGrid->FillGrid(x, y, 1);
  // The bar on row 1 completes the 2 x 2 at (0, 0) and the 2 x 2 at (2, 1).
  Play({Left(Cell(*game, 1, 1)), Frame()});
  EXPECT_EQ(game->_Score[0], 10);
  EXPECT_TRUE(FilledCells(*game).empty());
}

TEST_F(GameTest, LeftAndRightInOneFramePlaceThenSkipTheNextPiece) {
  pzSettings::Seed = 1;
  const auto game = StartGame(GameMode::Hotseat);
  const Point centre = Cell(*game, 2, 2);
  Play(
      {Move(centre), Press(MOUSE_LEFT, centre.x, centre.y), Press(MOUSE_RIGHT, centre.x, centre.y), Frame()});

  EXPECT_EQ(FilledCells(*game).size(), 4u);                // player 1 placed the T
  EXPECT_EQ(game->_Score, (std::vector<int32_t>{0, -7}));  // player 2 skipped piece 14
  EXPECT_EQ(game->_Skips, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(game->_Player, 0);
  EXPECT_EQ(game->GetRemainingMoves(), 68);
  EXPECT_EQ(CurrentPiece(*game), 30);
}

TEST_F(GameTest, SkipLimitEndsTheGameWithoutPenaltyForTheLastSkip) {
  struct Case {
    int32_t limit;
    int clicks;
  };
  for (const Case c : {Case{3, 6}, Case{0, 2}, Case{-1, 12}}) {
    SCOPED_TRACE(c.limit);
    StartHeadless();
    pzSettings::Skips = c.limit;
    pzSettings::Moves = -1;
    const auto game = StartGame(GameMode::Custom);
    for (int k = 1; k <= c.clicks; ++k) {
      Play({Right(5, 5), Frame()});
      const bool over = c.limit >= 0 && k > c.limit;
      const int paid = c.limit >= 0 ? std::min(k, c.limit) : k;
      EXPECT_EQ(game->IsGameOver() != 0, over) << "after skip " << k;
      EXPECT_EQ(game->_Score[0], -7 * paid) << "after skip " << k;
      // Once over, right clicks skip nothing more.
      EXPECT_EQ(game->_Skips[0], c.limit >= 0 ? std::max(c.limit - k, -1) : c.limit - k);
    }
  }
}

TEST_F(GameTest, StandardGameEndsAfterItsThirtyFifthMoveHavingDealtEveryShapeOnce) {
  const auto game = StartGame(GameMode::Standard);
  std::vector<int> dealt{CurrentPiece(*game)};
  Play({Left(Cell(*game, 2, 2)), Frame()});  // every piece fits in the middle of an empty board
  ASSERT_EQ(game->_movecounter, 1);
  const int32_t placed = game->_Score[0];
  for (int move = 2; move <= 35; ++move) {
    ASSERT_EQ(game->IsGameOver(), 0) << "before move " << move;
    dealt.push_back(CurrentPiece(*game));
    Play({Right(5, 5), Frame()});
  }
  EXPECT_NE(game->IsGameOver(), 0);
  EXPECT_EQ(game->GetRemainingMoves(), 0);
  EXPECT_EQ(game->_Score[0], placed - 7 * 33);  // the skip that used the last move cost nothing
  std::vector<int> all(35);
  std::iota(all.begin(), all.end(), 0);
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, all);

  // Over: right clicks and the timer do nothing; the first left click leaves.
  const Snapshot over(*game);
  Play({Right(5, 5), Wait(30000), Frame(2)});
  EXPECT_EQ(Snapshot(*game), over);
  EXPECT_EQ(pzState::CurrentState, game);
  Play({Left(Cell(*game, 0, 0)), Frame()});
  EXPECT_EQ(pzState::CurrentState, nullptr);
  EXPECT_EQ(Snapshot(*game), over);
}

TEST_F(GameTest, MoveTimerSkipsAfterTheTimeLimitAndRestarts) {
  const auto game = StartGame(GameMode::Custom);
  std::vector<int> queue;  // seeded from the clock: compare with the queue as dealt
  for (const auto& piece : game->_NextGrid) queue.push_back(PieceIndex(*piece));

  for (int skip = 1; skip <= 2; ++skip) {
    SCOPED_TRACE(skip);
    Play({Wait(24999), Frame()});
    EXPECT_EQ(CurrentPiece(*game), queue[static_cast<size_t>(skip - 1)]);
    Play({Wait(1), Frame()});
    EXPECT_EQ(CurrentPiece(*game), queue[static_cast<size_t>(skip)]);
    EXPECT_EQ(game->_Score[0], -7 * skip);
    EXPECT_EQ(game->_Skips[0], 3 - skip);
    EXPECT_EQ(game->GetTimeLeft(), 25000);
  }
}

TEST_F(GameTest, MoveTimerRunsTheSameAcrossTheClockWrap) {
  // Start 10 s before the signed 32-bit clock wraps to negative, and 10 s before it wraps to 0.
  for (const int64_t start : {int64_t{std::numeric_limits<int32_t>::max()} - 10000 + 1, int64_t{-10000}}) {
    SCOPED_TRACE(start);
    StartHeadless();
    const auto target = static_cast<uint32_t>(start);
    platform::headless::AdvanceMs(static_cast<uint32_t>(target - static_cast<uint32_t>(MilliSecs())));
    ASSERT_EQ(MilliSecs(), static_cast<int32_t>(target));
    const auto game = StartGame(GameMode::Custom);
    const int first = CurrentPiece(*game);

    Play({Wait(20000), Frame()});
    ASSERT_NE(MilliSecs() < 0, static_cast<int32_t>(target) < 0);  // the clock wrapped
    Play({Wait(4999), Frame()});
    EXPECT_EQ(CurrentPiece(*game), first);
    EXPECT_EQ(game->GetTimeLeft(), 1);
    Play({Wait(1), Frame()});
    EXPECT_NE(CurrentPiece(*game), first);
    EXPECT_EQ(game->_Score[0], -7);
    EXPECT_EQ(game->GetTimeLeft(), 25000);
  }
}

TEST_F(GameTest, NoTimePerMoveSkipsEveryFrame) {
  for (const int32_t limit : {0, -100}) {
    SCOPED_TRACE(limit);
    StartHeadless();
    pzSettings::Movetime = limit;
    pzSettings::Skips = -1;
    const auto game = StartGame(GameMode::Custom);
    Play({Frame(3)});
    EXPECT_EQ(game->GetRemainingMoves(), 32);
    EXPECT_EQ(game->_Score[0], -21);
  }
}

TEST_F(GameTest, MoveLimitOfZeroEndsTheGameAtTheFirstLeftClick) {
  pzSettings::Moves = 0;
  const auto game = StartGame(GameMode::Custom);
  Play({Right(5, 5), Wait(30000), Frame()});
  EXPECT_EQ(game->IsGameOver(), 0);
  EXPECT_EQ(game->_Score[0], 0);
  Play({Left(Cell(*game, 2, 2)), Frame()});
  EXPECT_NE(game->IsGameOver(), 0);
  EXPECT_TRUE(FilledCells(*game).empty());
  EXPECT_EQ(pzState::CurrentState, game);  // the click that ended it does not also leave
}

TEST_F(GameTest, EscapeEmptiesTheSlotAndTheFrameStillRunsOnTheGame) {
  pzSettings::Seed = 1;
  std::weak_ptr<pzGame> watch;
  {
    const auto game = StartGame(GameMode::Hotseat);
    watch = game;
    Play({Key(KEY_ESCAPE), Left(Cell(*game, 2, 2)), Frame()});
    EXPECT_EQ(pzState::CurrentState, nullptr);
    EXPECT_EQ(game->_movecounter, 1);  // the placement of that frame still happened
    EXPECT_EQ(game->IsGameOver(), 0);  // leaving is not a game over
  }
  EXPECT_TRUE(watch.expired());  // nothing else keeps the game alive
}

TEST_F(GameTest, PressesMadeBeforeTheGameStartedAreNotTaken) {
  const Point centre{Cell(*MakeGame(GameMode::Custom), 2, 2)};
  StartHeadless();
  // The menu click that starts the game, and an Escape, arrive before the game exists.
  Play({Left(centre), Press(MOUSE_RIGHT, centre.x, centre.y), Key(KEY_ESCAPE)});
  const auto game = StartGame(GameMode::Custom);
  const Snapshot start(*game);
  Play({Frame()});
  EXPECT_EQ(pzState::CurrentState, game);
  EXPECT_EQ(Snapshot(*game), start);
}

TEST_F(GameTest, ScoresFreezeOnceTheGameIsOver) {
  const auto game = StartGame(GameMode::Custom);
  game->AddScore(12);
  game->GameOver();
  game->AddScore(30);
  game->AddScore(-7);
  EXPECT_EQ(game->_Score[0], 12);
}

TEST_F(GameTest, CtrlCPutsTheGamesCodeOnTheClipboardInPlayPausedAndOver) {
  pzSettings::Skips = 1;
  const auto game = StartGame(GameMode::Custom);
  ASSERT_FALSE(game->_Code.empty());
  const auto copied = [&](std::initializer_list<Step> steps) {
    platform::headless::SetClipboard("");
    Play(steps);
    return platform::headless::Clipboard();
  };
  EXPECT_EQ(copied({Key(KEY_C), Frame()}), "") << "C alone copies nothing";
  EXPECT_EQ(copied({Key(KEY_C, MOD_CONTROL), Frame()}), game->_Code);
  EXPECT_EQ(copied({Key(KEY_P), Frame(), Key(KEY_C, MOD_CONTROL), Frame()}), game->_Code);
  EXPECT_EQ(game->IsPaused(), 1) << "the copy does not resume";
  EXPECT_EQ(copied({Key(KEY_P), Frame(), Right(5, 5), Frame(), Right(5, 5), Frame(), Key(KEY_C, MOD_CONTROL),
                    Frame()}),
            game->_Code);
  EXPECT_EQ(game->IsGameOver(), 1);
  EXPECT_EQ(pzState::CurrentState, game) << "the copy does not leave the game-over screen";
  // A press made before a game began is not taken by it.
  platform::headless::SetClipboard("");
  platform::headless::PressKey(KEY_C, MOD_CONTROL);
  pzState::CurrentState = MakeGame(GameMode::Custom);
  EXPECT_EQ(copied({Frame()}), "");
}

TEST_F(GameTest, LayoutFollowsTheWindowHeight) {
  struct Case {
    int32_t height, headsize, mainsize;
  };
  for (const Case c : {Case{500, 125, 325}, Case{600, 150, 400}, Case{401, 100, 251}}) {
    pzGame game;
    game.SetSize(c.height);
    EXPECT_EQ(game._headsize, c.headsize);
    EXPECT_EQ(game._mainsize, c.mainsize);
    EXPECT_EQ(game._w, c.mainsize);
    EXPECT_EQ(game._h, c.height);
    EXPECT_EQ(pzGame::GetWidthForHeight(c.height), c.mainsize);
  }
}

TEST_F(GameTest, TallLayoutsLineTheHeaderUpWithTheBoardAndFitTheLinesIntoIt) {
  // The default window's own layout, and taller ones whose larger footer narrows the board.
  for (const int32_t height : {500, 1000, 1506}) {
    SCOPED_TRACE(height);
    pzGame game;
    game.SetSize(height);
    const TPlayLayout& l = game._Layout;
    EXPECT_EQ(l.pieces[1].x, l.board.x);
    EXPECT_EQ(l.pieces[2].x, l.board.x);
    EXPECT_EQ(l.panelX, l.board.x);
    EXPECT_LE(l.barX + static_cast<float>(l.barWidth), static_cast<float>(l.board.x + l.board.size));
    EXPECT_LE(l.linesRoom, l.board.size);
    EXPECT_LE(std::abs(2 * l.linesX - (2 * l.board.x + l.board.size)), 2) << "the lines centred on the board";
  }
  pzGame game;
  game.SetSize(500);
  const TPlayLayout defaults;
  EXPECT_EQ(game._Layout.board, defaults.board);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game._Layout.pieces[i], defaults.pieces[i]);
  EXPECT_EQ(game._Layout.barX, defaults.barX);
  EXPECT_EQ(game._Layout.panelX, defaults.panelX);
  EXPECT_EQ(game._Layout.linesRoom, defaults.linesRoom);
}

TEST_F(GameTest, OnlyAWindowWhereTheBoardGainsAQuarterPlaysSideBySide) {
  struct Case {
    int32_t width, height;
    std::optional<TScreenLayout> side;  // none: the tall arrangement
  };
  const Case cases[] = {
      {325, 500, std::nullopt},                   // the default window
      {700, 600, std::nullopt},                   // the board would gain 11 %
      {1000, 1000, std::nullopt},                 // square: the column would take the board's room
      {1080, 1920, std::nullopt},                 // a screen turned upright
      {800, 600, TScreenLayout{491, 0, 54}},      // 471 pixels against 370: 27 % more
      {1920, 1080, TScreenLayout{1080, 74, 0}},   // as high as the window, centred in its width
      {3840, 2160, TScreenLayout{2160, 143, 0}},  // the column 1404 pixels wide, the text 95
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(pzGame::GetSideLayoutForWindow(c.width, c.height), c.side);
    if (!c.side) continue;
    EXPECT_LE(pzGame::GetSideWidthForHeight(c.side->height) + 2 * c.side->x, c.width);
    pzGame game;
    game.SetSideBySide(c.side->height);
    EXPECT_EQ(game._Layout.board, (TPlayBox{10, 10, c.side->height - 20}));
    EXPECT_EQ(game._Layout.textSize, 22 * c.side->height / 500);
  }
}

}  // namespace
