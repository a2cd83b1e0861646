// A game played from the keyboard: the cursor, its hand-over with the pointer, placing and skipping by keys,
// held keys, and a whole game by keys against the same game by the mouse.
#include <gtest/gtest.h>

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

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { pzState::CurrentState.reset(); }
};

struct Cursor {
  int x, y;
  friend bool operator==(const Cursor&, const Cursor&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(" << c.x << ", " << c.y << ")";
  }
};

// The cell the current piece hovers over (and would be placed on).
Cursor Aim(const pzGame& game) { return {game._tx, game._ty}; }

// Arrow presses that take the cursor from one cell to another.
std::vector<Step> ArrowsTo(Cursor from, Cursor to) {
  std::vector<Step> steps;
  for (int x = from.x; x < to.x; ++x) steps.push_back(Key(KEY_RIGHT));
  for (int x = from.x; x > to.x; --x) steps.push_back(Key(KEY_LEFT));
  for (int y = from.y; y < to.y; ++y) steps.push_back(Key(KEY_DOWN));
  for (int y = from.y; y > to.y; --y) steps.push_back(Key(KEY_UP));
  return steps;
}

TEST_F(KeyboardTest, TheCursorStartsInTheMiddleAndStopsAtTheEdges) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<int> keys;  // one frame each
    Cursor cell;
  };
  const std::vector<Case> cases = {
      {"middle of 5 x 5", 5, 5, {}, {2, 2}},
      {"middle of 4 x 7", 4, 7, {}, {2, 3}},
      {"middle of 3 x 3", 3, 3, {}, {1, 1}},
      {"one cell per press", 5, 5, {KEY_RIGHT, KEY_DOWN, KEY_DOWN}, {3, 4}},
      {"stops at the left edge", 5, 5, {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_RIGHT}, {1, 2}},
      {"stops at the right edge", 4, 7, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_LEFT}, {2, 3}},
      {"stops at the top edge", 4, 7, {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP}, {2, 0}},
      {"stops at the bottom edge", 3, 3, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartHeadless();
    pzSettings::GameWidth = c.width;
    pzSettings::GameHeight = c.height;
    const auto game = StartGame(GameMode::Custom);
    for (const int key : c.keys) Play({Key(key), Frame()});
    EXPECT_EQ((Cursor{game->_cursorx, game->_cursory}), c.cell);
    if (!c.keys.empty()) {
      EXPECT_EQ(Aim(*game), c.cell);
    }
  }
}

TEST_F(KeyboardTest, WhicheverWasUsedLastDecidesTheCellUnderThePiece) {
  pzSettings::Seed = 1;  // a hotseat game with seed 1 deals the T (piece 0) first
  const auto game = StartGame(GameMode::Hotseat);
  Play({Move(Cell(*game, 0, 0)), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{0, 0})) << "the pointer decides until a key is used";

  Play({Key(KEY_RIGHT), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{3, 2})) << "an arrow hands over to the cursor, which started in the middle";
  Play({Frame(3)});
  EXPECT_EQ(Aim(*game), (Cursor{3, 2})) << "a pointer that does not move takes nothing back";

  Play({Move(Cell(*game, 1, 4)), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{1, 4})) << "the pointer takes over when it moves";

  Play({Key(KEY_RETURN), Frame()});  // hands over and places at the cursor, not under the pointer
  EXPECT_EQ(game->_movecounter, 1);
  for (const Cursor cell : {Cursor{2, 2}, Cursor{3, 1}, Cursor{3, 2}, Cursor{4, 2}}) {
    EXPECT_EQ(game->_MainGrid->GetGrid(cell.x, cell.y), 1) << cell;
  }

  // Hotseat: the second player goes on from the first player's cursor.
  EXPECT_EQ(game->_Player, 1);
  Play({Key(KEY_UP), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{3, 1}));

  // Space hands over too, even without an arrow first.
  Play({Move(Cell(*game, 0, 0)), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{0, 0}));
  Play({Key(KEY_SPACE), Frame()});
  EXPECT_EQ(Aim(*game), (Cursor{3, 1}));
  EXPECT_EQ(game->_movecounter, 1) << "the current piece does not fit there: refused";
}

TEST_F(KeyboardTest, TheCursorDrawsThePieceAsThePointerDoes) {
  for (const Cursor cell : {Cursor{2, 2}, Cursor{0, 4}, Cursor{2, 1}}) {
    SCOPED_TRACE(testing::Message() << cell);
    // A taken cell under part of the piece shows red, the rest lime: the same colours both ways.
    const auto drawn = [&](bool keys) {
      StartHeadless();
      pzSettings::Seed = 1;
      const auto game = StartGame(GameMode::Custom);
      game->_MainGrid->FillGrid(2, 1, 1);
      if (keys) {
        Play({Key(KEY_RIGHT), Key(KEY_LEFT)});  // the keyboard takes over even where the cursor stays
        Play(ArrowsTo({2, 2}, cell));
        Play({Frame()});
      } else {
        Play({Move(Cell(*game, cell.x, cell.y)), Frame()});
      }
      platform::headless::Recorder().Reset();
      Play({Frame()});
      std::vector<std::string> rects;
      for (const auto& c : platform::headless::Recorder().Commands()) {
        rects.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.r) + "," +
                        std::to_string(c.g) + "," + std::to_string(c.b) + " " + std::to_string(c.alpha));
      }
      return rects;
    };
    EXPECT_EQ(drawn(true), drawn(false));
  }
}

TEST_F(KeyboardTest, AHeldKeyRepeatsOnlyWhenItIsAnArrow) {
  struct Case {
    int key;
    Cursor cursor;
    int placed, skipped;
  };
  pzSettings::GameWidth = 9;
  pzSettings::GameHeight = 9;
  const Case cases[] = {
      {KEY_RIGHT, {7, 4}, 0, 0},  {KEY_UP, {4, 1}, 0, 0},        {KEY_SPACE, {4, 4}, 1, 0},
      {KEY_RETURN, {4, 4}, 1, 0}, {KEY_BACKSPACE, {4, 4}, 0, 1}, {KEY_DELETE, {4, 4}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const auto game = StartGame(GameMode::Custom);
    // Held over four frames: a key-down, then an auto-repeat in each later frame.
    Play({KeyDown(c.key), Frame(), Repeat(c.key), Frame(), Repeat(c.key), Frame(), KeyUp(c.key), Frame()});
    EXPECT_EQ((Cursor{game->_cursorx, game->_cursory}), c.cursor);
    EXPECT_EQ(game->_movecounter, c.placed);
    EXPECT_EQ(game->_Skips[0], 3 - c.skipped);
  }
}

TEST_F(KeyboardTest, KeysSkipAndEndTheGameAsTheButtonsDo) {
  pzSettings::Skips = 0;
  const auto game = StartGame(GameMode::Custom);
  Play({Key(KEY_DELETE), Frame()});
  EXPECT_NE(game->IsGameOver(), 0) << "the first skip of none allowed ends the game";
  Play({Key(KEY_BACKSPACE), Key(KEY_RIGHT), Frame()});
  EXPECT_EQ(game->_turnsleft, 34) << "nothing moves once the game is over";
  EXPECT_EQ(game->_cursorx, 2);
  EXPECT_EQ(pzState::CurrentState, game);
  Play({Key(KEY_SPACE), Frame()});
  EXPECT_EQ(pzState::CurrentState, nullptr) << "Space continues as the click does";
}

// Everything a game's moves decide.
struct Outcome {
  std::vector<std::vector<int32_t>> board;
  std::vector<int32_t> score, skips;
  int32_t turnsleft, movecounter, gameOver;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
Outcome OutcomeOf(const pzGame& game) {
  return {game._MainGrid->_Grid, game._Score,       game._Skips,
          game._turnsleft,       game._movecounter, game._GameOver};
}

// The points of placing the current piece centred on the cell; -1 when it does not fit.
int Points(const pzGame& game, Cursor cell) {
  pzGrid board;
  board._Grid = game._MainGrid->_Grid;
  board._w = game._MainGrid->GetWidth();
  board._h = game._MainGrid->GetHeight();
  if (board.AddGrid(*game._NextGrid[0], cell.x - 1, cell.y - 1) != 0) return -1;
  return board.UpdateGrid();
}

TEST_F(KeyboardTest, AWholeGameByKeysEndsAsTheSameGameByTheMouse) {
  pzSettings::Seed = 77;
  pzSettings::Skips = 3;

  // The mouse game chooses the moves: the cell where the piece scores most, the first of equals from a
  // place that wanders round the board; a skip when nothing fits and, on purpose, at two moves.
  std::vector<Cursor> moves;  // -1, -1 for a skip
  auto game = StartGame(GameMode::Custom);
  for (int move = 0; game->IsGameOver() == 0; ++move) {
    ASSERT_LT(move, 40);
    Cursor chosen{-1, -1};
    int best = -1;
    for (int i = 0; i < 25 && move != 4 && move != 11; ++i) {
      const Cursor cell{(move * 7 + i) % 5, (move * 7 + i) % 25 / 5};
      const int points = Points(*game, cell);
      if (points > best) {
        best = points;
        chosen = cell;
      }
    }
    moves.push_back(chosen);
    if (chosen.x < 0) {
      Play({Right(5, 5), Frame()});
    } else {
      Play({Left(Cell(*game, chosen.x, chosen.y)), Frame()});
    }
  }
  const Outcome byMouse = OutcomeOf(*game);
  EXPECT_GT(byMouse.movecounter, 10);
  EXPECT_NE(byMouse.score[0], 0);
  Play({Left(5, 5), Frame()});
  EXPECT_EQ(pzState::CurrentState, nullptr);

  // The same moves by keys alone, Return and Space taking turns, and Backspace and Delete.
  StartHeadless();
  pzSettings::Seed = 77;
  pzSettings::Skips = 3;
  game = StartGame(GameMode::Custom);
  Cursor cursor{2, 2};
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].x < 0) {
      Play({Key(i % 2 == 0 ? KEY_BACKSPACE : KEY_DELETE), Frame()});
      continue;
    }
    Play(ArrowsTo(cursor, moves[i]));
    Play({Key(i % 2 == 0 ? KEY_RETURN : KEY_SPACE), Frame()});
    cursor = moves[i];
  }
  EXPECT_EQ(OutcomeOf(*game), byMouse);
  Play({Key(KEY_RETURN), Frame()});
  EXPECT_EQ(pzState::CurrentState, nullptr);
}

}  // namespace
