// Replays: a game played to its end through the frame loop is written down move by move, its move list reads
// back the same, and watched again it shows the board and the score as they were after every move, at its
// own pace, four times faster, paused and a step at a time. A move list tampered with is refused with one
// line, and par is at least what the game played reached.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "menu/replay_state.h"
#include "midend/midend.h"
#include "midend/move_recorder.h"
#include "play/game_code.h"
#include "play/move_list.h"
#include "play/par_search.h"
#include "play/replay.h"
#include "textcolour/palette.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

// The board's filled cells and player 1's score after each move, as the events tell them.
struct TSnapshot {
  std::vector<std::vector<int32_t>> filled;
  int32_t score = 0;
  bool operator==(const TSnapshot&) const = default;
};
TSnapshot SnapshotOf(const pzGame& game) {
  TSnapshot shot;
  shot.filled = game._MainGrid->_Grid;
  for (auto& column : shot.filled) {
    for (int32_t& cell : column) cell = cell == 1 ? 1 : 0;
  }
  shot.score = game._Score[0];
  return shot;
}
class TSnapshots : public pzGameListener {
 public:
  void OnGameEvent(const pzGame& game, const TGameEvent& event) override {
    if (event.kind == GameEventKind::kPlaced || event.kind == GameEventKind::kSkipped)
      shots.push_back(SnapshotOf(game));
  }
  std::vector<TSnapshot> shots;
};

// The first cell, in rows, where the current piece fits; none when it fits nowhere.
std::optional<Point> FittingCell(const pzGame& game) {
  for (int32_t y = 0; y < game._MainGrid->GetHeight(); ++y) {
    for (int32_t x = 0; x < game._MainGrid->GetWidth(); ++x) {
      pzGrid board = *game._MainGrid;
      if (board.AddGrid(*game._NextGrid[0], x - 1, y - 1) == 0) return Point{x, y};
    }
  }
  return std::nullopt;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    pzMidend::AddListener(pzMoveRecorder::Instance());
    pzMidend::AddListener(shots_);
  }
  void TearDown() override {
    pzMidend::RemoveListener(shots_);
    pzMidend::RemoveListener(pzMoveRecorder::Instance());
    pzState::CurrentState.reset();
  }

  // A game of the mode played to its end as a player does: clicks where the piece fits (after a moment of
  // thought), a click on a taken cell now and then (refused: no move), a right click where it fits nowhere,
  // and one move left to the timer.
  TWatchableGame PlayAGame(GameMode mode = GameMode::Standard) {
    const auto game = StartGame(mode);
    for (int move = 0; game->IsGameOver() == 0; ++move) {
      Play({Wait(300 + 97 * move % 1500)});
      const auto cell = FittingCell(*game);
      if (move == 3) {
        Play({Wait(25000), Frame()});
      } else if (!cell) {
        Play({Right(5, 5), Frame()});
      } else {
        if (move % 5 == 4) Play({Left(Cell(*game, 0, 0)), Frame()});
        Play({Left(Cell(*game, cell->x, cell->y)), Frame()});
      }
    }
    const auto& last = pzMoveRecorder::Instance()->LastFinished();
    EXPECT_TRUE(last);
    EXPECT_EQ(last->score, game->_Score[0]);
    EXPECT_EQ(last->moves.size(), shots_->shots.size());
    Play({Left(5, 5), Frame()});
    return *last;
  }

  std::shared_ptr<TSnapshots> shots_ = std::make_shared<TSnapshots>();
};

TEST_F(ReplayTest, AGameWatchedAgainShowsEveryMoveAsItWas) {
  const TWatchableGame played = PlayAGame();
  ASSERT_EQ(played.moves.size(), 35u);
  // The text form reads back the same moves.
  std::string why;
  const std::string text = MoveListText(played.moves);
  const auto read = ReadMoveList(text, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(*read, played.moves);
  EXPECT_TRUE(played.moves[3].skip && played.moves[3].cause == SkipCause::kTimer) << text;

  auto replay = pzReplayState::Make(played.setup, played.title, text, played.score, why);
  ASSERT_TRUE(replay) << why;
  pzState::CurrentState = replay;
  // Its own pace: a move comes when its time has passed, not before.
  for (size_t i = 0; i < 4; ++i) {
    const int32_t elapsed = played.moves[i].elapsed;
    Play({Wait(elapsed - 20), Frame()});
    EXPECT_EQ(replay->Played(), i) << "move " << i + 1 << " came early";
    Play({Wait(20), Frame()});
    ASSERT_EQ(replay->Played(), i + 1);
    EXPECT_EQ(SnapshotOf(replay->Game()), shots_->shots[i]) << "after move " << i + 1;
  }
  // Four times faster.
  Play({Key('f'), Frame()});
  EXPECT_TRUE(replay->Fast());
  // The time bar runs four times as fast too.
  const int32_t before = replay->Game().GetTimeLeft();
  Play({Wait(100), Frame()});
  EXPECT_EQ(before - replay->Game().GetTimeLeft(), 400);
  Play({Wait(played.moves[4].elapsed / 4), Frame()});
  EXPECT_EQ(replay->Played(), 5u);
  // Paused, nothing comes however long, and the move's time stands still; a step plays one move.
  Play({Key(KEY_SPACE), Frame()});
  const int32_t timeLeft = replay->Game().GetTimeLeft();
  Play({Wait(60000), Frame()});
  EXPECT_TRUE(replay->Paused());
  EXPECT_EQ(replay->Played(), 5u);
  EXPECT_EQ(replay->Game().GetTimeLeft(), timeLeft);
  for (size_t i = 5; i < played.moves.size(); ++i) {
    Play({Key(KEY_RIGHT), Frame()});
    ASSERT_EQ(replay->Played(), i + 1);
    EXPECT_EQ(SnapshotOf(replay->Game()), shots_->shots[i]) << "after move " << i + 1;
  }
  EXPECT_NE(replay->Game().IsGameOver(), 0);
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(pzState::CurrentState, nullptr);

  // Par is never below the score of the game played on the same deal, and its own game watches as any.
  const auto par = FindPar(*ParDealOf(played.setup));
  ASSERT_TRUE(par);
  EXPECT_GE(par->score, played.score);
  std::vector<TReplayMove> parMoves;
  for (const TParMove& move : par->moves)
    parMoves.push_back({move.skip, move.x, move.y, SkipCause::kPlayer, 1000});
  EXPECT_TRUE(pzReplayState::Make(played.setup, "Par game", parMoves, par->score, why)) << why;
}

// Every mode's game is watched to its score: Survival ends at its first skip (the timer's), Custom at its
// skips or moves, Hotseat passes the turn after every move.
TEST_F(ReplayTest, EveryModesGameIsWatchedToItsScore) {
  for (const GameMode mode : {GameMode::Survival, GameMode::Custom, GameMode::Hotseat}) {
    shots_->shots.clear();
    const TWatchableGame played = PlayAGame(mode);
    // Survival's timer skip at the fourth move ends it; the others run out of skips or moves later.
    if (mode == GameMode::Survival)
      EXPECT_EQ(played.moves.size(), 4u);
    else
      EXPECT_GE(played.moves.size(), 10u);
    std::string why;
    const auto replay = pzReplayState::Make(played.setup, played.title, played.moves, played.score, why);
    ASSERT_TRUE(replay) << static_cast<int>(mode) << ": " << why;
    pzState::CurrentState = replay;
    for (size_t i = 0; i < played.moves.size(); ++i) Play({Key(KEY_RIGHT), Frame()});
    EXPECT_EQ(SnapshotOf(replay->Game()), shots_->shots.back());
    EXPECT_NE(replay->Game().IsGameOver(), 0);
    Play({Key(KEY_ESCAPE), Frame()});
  }
}

// The first game kept in tests/data/replays.txt: its setup, moves and score.
struct TKept {
  TGameSetup setup;
  std::vector<TReplayMove> moves;
  int32_t score = 0;
};
TKept FirstKeptReplay() {
  std::ifstream file(std::string(TESSALY_TEST_DATA) + "/replays.txt");
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const size_t colon = line.find(": ");
    std::string why;
    TKept kept{
        *ReadGameCode(line.substr(0, space), why), {}, std::stoi(line.substr(space + 1, colon - space - 1))};
    kept.moves = *ReadMoveList(line.substr(colon + 2), why);
    return kept;
  }
  ADD_FAILURE() << "tests/data/replays.txt not found";
  return {};
}

// Cells of the board the last frame drew in the hover colours: where the piece fits, and where it does not.
struct THover {
  int fits = 0;
  int refused = 0;
};
THover HoverDrawn(const pzGame& game) {
  const TPalette& palette = LookPalette(pzSettings::Look);
  const TPlayBox& board = game._Layout.board;
  THover hover;
  for (const auto& c : hl::Recorder().Commands()) {
    if (c.kind != platform::DrawCommand::Kind::Rect || c.x < static_cast<float>(board.x) ||
        c.y < static_cast<float>(board.y) || c.x >= static_cast<float>(board.x + board.size) ||
        c.y >= static_cast<float>(board.y + board.size))
      continue;
    const auto is = [&](const TColour& colour) {
      return c.r == colour.r && c.g == colour.g && c.b == colour.b;
    };
    hover.fits += is(palette.Selected) ? 1 : 0;
    hover.refused += is(palette.Impossible) ? 1 : 0;
  }
  return hover;
}

// Between moves nothing hovers over the board (no piece hanging at the last move's cell, red over what it
// just filled): only for a moment before a placement does its piece hover over its own cell, where it fits;
// never while paused, and never after the end.
TEST_F(ReplayTest, BetweenMovesNoPieceHoversButTheComingOneOverItsOwnCellJustBeforeItIsPlaced) {
  pzSettings::Look = kLookDark;  // a time bar of a red no board cell has
  const TKept kept = FirstKeptReplay();
  std::string why;
  const auto replay = pzReplayState::Make(kept.setup, "", kept.moves, kept.score, why);
  ASSERT_TRUE(replay) << why;
  pzState::CurrentState = replay;
  const auto frame = [&] {
    hl::Recorder().Reset();
    Play({Frame()});
    return HoverDrawn(replay->Game());
  };
  for (size_t i = 0; i + 1 < kept.moves.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "before move " << i + 1);
    const TReplayMove& move = kept.moves[i];
    THover hover = frame();
    if (move.elapsed > 400) {
      EXPECT_EQ(hover.fits + hover.refused, 0) << "a piece hovers long before its move";
      Play({Wait(move.elapsed - 400 - 1)});
      hover = frame();
      EXPECT_EQ(hover.fits + hover.refused, 0);
      Play({Wait(1)});
      hover = frame();
    }
    EXPECT_EQ(hover.refused, 0);
    if (move.skip) {
      EXPECT_EQ(hover.fits, 0) << "a skip to come shows no piece";
    } else {
      EXPECT_GT(hover.fits, 0) << "the piece to be placed hovers over its cell";
      // Over its own cell: the piece's middle there.
      const pzGame& shown = replay->Game();
      EXPECT_EQ(shown._tx, move.x);
      EXPECT_EQ(shown._ty, move.y);
    }
    Play({Wait(400)});
    EXPECT_EQ(frame().refused, 0) << "the frame of the move";
    ASSERT_EQ(replay->Played(), i + 1);
    const THover after = frame();
    if (kept.moves[i + 1].elapsed > 400) EXPECT_EQ(after.fits + after.refused, 0) << "after move " << i + 1;
  }
  // Paused: nothing hovers, however near the next move is, and a step leaves nothing hovering either.
  Play({Key(KEY_SPACE), Frame(), Wait(60000)});
  EXPECT_EQ(frame().fits + frame().refused, 0);
  Play({Key(KEY_RIGHT), Frame()});
  EXPECT_NE(replay->Game().IsGameOver(), 0);
  const THover over = frame();
  EXPECT_EQ(over.fits + over.refused, 0) << "after the end";
}

// The games kept in tests/data/replays.txt (placements, skips by the player and by the timer, skips that run
// out) play back through the rules to the scores they gave, and par is at least each of them.
TEST_F(ReplayTest, KeptRecordingsPlayBackToTheirScores) {
  std::ifstream file(std::string(TESSALY_TEST_DATA) + "/replays.txt");
  int games = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const size_t colon = line.find(": ");
    std::string why;
    const auto setup = ReadGameCode(line.substr(0, space), why);
    ASSERT_TRUE(setup) << line << ": " << why;
    const int32_t score = std::stoi(line.substr(space + 1, colon - space - 1));
    EXPECT_TRUE(pzReplayState::Make(*setup, "", line.substr(colon + 2), score, why)) << line << ": " << why;
    // Par is never below a game played on its deal.
    EXPECT_GE(FindPar(*ParDealOf(*setup))->score, score) << line;
    ++games;
  }
  EXPECT_EQ(games, 4) << "tests/data/replays.txt not found or incomplete";
}

TEST_F(ReplayTest, AMoveListTamperedWithIsRefusedWithOneLine) {
  const TWatchableGame played = PlayAGame();
  const std::string text = MoveListText(played.moves);
  const auto refusal = [&](const std::string& moves, int32_t score) {
    std::string why;
    const auto replay = pzReplayState::Make(played.setup, played.title, moves, score, why);
    EXPECT_FALSE(replay) << moves;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos);
    return why;
  };
  // Not a move list at all.
  const std::pair<std::string, std::string> unreadable[] = {
      {"2.3:15x", "Move 1 is not a cell or a skip."},
      {"s:5  s:5", "Move 2 is not a cell or a skip."},
      {"s:5 ", "Move 2 is not a cell or a skip."},
      {"-1.2:5", "Move 1 is not a cell or a skip."},
      {"02.3:5", "Move 1 is not a cell or a skip."},
      {"2.3", "Move 1 is not a cell or a skip."},
      {"2,3:5", "Move 1 is not a cell or a skip."},
      {"100.3:5", "Move 1 is not a cell or a skip."},
      {"s:2147483648", "Move 1 is not a cell or a skip."},
      {"s:5 S:5", "Move 2 is not a cell or a skip."},
      {std::string("s:5\0s:5", 7), "Move 1 is not a cell or a skip."},
  };
  for (const auto& [moves, line] : unreadable) EXPECT_EQ(refusal(moves, played.score), line) << moves;
  std::string huge;
  for (size_t i = 0; i <= kMostReplayMoves; ++i) huge += i == 0 ? "s:1" : " s:1";
  EXPECT_EQ(refusal(huge, 0), "The replay has more than 200000 moves.");

  // Moves that read but are not the game: the score changed, a placement moved onto a taken cell, the
  // last move dropped, a move after the end.
  EXPECT_EQ(refusal(text, played.score + 5), "The replay's moves give " + std::to_string(played.score) +
                                                 " points, not its " + std::to_string(played.score + 5) +
                                                 ".");
  std::vector<TReplayMove> moved = played.moves;
  size_t second = 1;
  while (moved[second].skip || moved[0].skip) ++second;
  moved[second].x = moved[0].x;
  moved[second].y = moved[0].y;
  const std::string onTaken = refusal(MoveListText(moved), played.score);
  EXPECT_NE(onTaken.find("does not play by the rules"), std::string::npos) << onTaken;
  std::vector<TReplayMove> shorter(played.moves.begin(), played.moves.end() - 1);
  EXPECT_EQ(refusal(MoveListText(shorter), played.score), "The replay ends before its game does.");
  EXPECT_EQ(refusal(text + " s:5", played.score), "The replay's move 36 does not play by the rules.");
  // The same, untouched, is watched.
  std::string why;
  EXPECT_TRUE(pzReplayState::Make(played.setup, played.title, text, played.score, why)) << why;
}

}  // namespace
