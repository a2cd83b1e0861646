// The game's events as a listener of the owner hears them: a scripted game's whole list, exactly, with every
// kind of clear, refusal and skip, the last seconds counted out, a pause, the end, and Hotseat's players.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "midend/game_listener.h"
#include "midend/midend.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/game_events.h"
#include "play/replay.h"
#include "settings/settings.h"
#include "state/state.h"

// Printed by GoogleTest when a list differs.
std::ostream& operator<<(std::ostream& out, const TGameEvent& e) {
  static const char* const kKinds[] = {"placed", "refused", "skipped", "tick", "turn", "paused", "resumed",
                                       "over"};
  out << kKinds[static_cast<int>(e.kind)] << " player " << e.player << " piece " << e.piece << " at " << e.x
      << "," << e.y << " points " << e.points << " elapsed " << e.elapsed << " seconds " << e.seconds
      << " limit " << e.timeLimit << " reason " << static_cast<int>(e.reason) << " cause "
      << static_cast<int>(e.cause) << " clears";
  for (int i = 0; i < e.clearCount; ++i) {
    const TClearedRect& r = e.clears[static_cast<size_t>(i)];
    out << " " << r.w << "x" << r.h << "@" << r.x << "," << r.y << "=" << r.points;
  }
  out << " scores";
  for (int i = 0; i < e.scoreCount; ++i) out << " " << e.scores[static_cast<size_t>(i)];
  return out;
}

namespace {

using namespace replay;
namespace hl = platform::headless;

constexpr int32_t kLimit = 25000;
constexpr int32_t kSingle = 14;  // the piece of one cell
constexpr int32_t kPair = 20;    // the centre and the cell to its right

// Everything the owner hands on, in order.
struct Recorder : pzGameListener {
  std::vector<TGameEvent> events;
  int recorded = 0;
  void OnGameEvent(const pzGame& /*game*/, const TGameEvent& event) override { events.push_back(event); }
  void OnGameRecorded(const pzGame& /*game*/, const TGameRecord& /*record*/) override { ++recorded; }
};

class GameEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    pzMidend::Load();
    pzMidend::AddListener(recorder);
  }
  void TearDown() override {
    pzMidend::RemoveListener(recorder);
    pzState::CurrentState.reset();
  }

  pzGame& Begin(GameMode mode) {
    pzState::CurrentState = pzMidend::Start(mode);
    return static_cast<pzGame&>(*pzState::CurrentState);
  }
  // The board emptied and then filled at these cells; the current piece the one given.
  static void Arrange(pzGame& game, std::initializer_list<std::pair<int, int>> filled, int32_t piece) {
    game._MainGrid->Init(5, 5);
    for (const auto& [x, y] : filled) game._MainGrid->FillGrid(x, y, 1);
    game._NextGrid[0]->Init3by3Piece(piece);
  }
  // The window pixel in the middle of board cell (x, y).
  static Step ClickOn(const pzGame& game, int x, int y) {
    const int pitch = (game._mainsize - 20) / 5;
    return Left(game._xoffset + 10 + pitch * x + pitch / 2, game._yoffset + game._headsize + 10 + pitch * y +
                                                                pitch / 2);
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TGameEvent Placed(int32_t piece, int32_t x, int32_t y, std::vector<TClearedRect> clears, int32_t player = 0,
                  int32_t elapsed = 0) {
  TGameEvent e{.kind = GameEventKind::kPlaced, .player = player, .piece = piece, .x = x, .y = y};
  e.elapsed = elapsed;
  e.timeLimit = kLimit;
  for (const TClearedRect& r : clears) {
    e.clears[static_cast<size_t>(e.clearCount++)] = r;
    e.points += r.points;
  }
  return e;
}
TGameEvent Refused(int32_t x, int32_t y, RefusalReason reason) {
  TGameEvent e{.kind = GameEventKind::kRefused, .x = x, .y = y, .timeLimit = kLimit};
  e.reason = reason;
  return e;
}
TGameEvent Skipped(int32_t piece, SkipCause cause, int32_t cost, int32_t elapsed = 0, int32_t player = 0) {
  TGameEvent e{.kind = GameEventKind::kSkipped, .player = player, .piece = piece, .points = cost};
  e.elapsed = elapsed;
  e.timeLimit = kLimit;
  e.cause = cause;
  return e;
}
TGameEvent Plain(GameEventKind kind, int32_t player = 0) {
  return {.kind = kind, .player = player, .timeLimit = kLimit};
}
TGameEvent Tick(int32_t seconds) {
  return {.kind = GameEventKind::kTick, .seconds = seconds, .timeLimit = kLimit};
}

TEST_F(GameEvents, AScriptedGameReportsEveryMoveInOrder) {
  pzSettings::Skips = 3;
  pzGame& game = Begin(GameMode::Custom);
  const auto turn = Plain(GameEventKind::kTurn);
  std::vector<TGameEvent> expected;

  // Refused: off the board (the pointer over the header) and on a taken cell; nothing changes either time.
  Arrange(game, {{2, 2}}, kSingle);
  Play({Left(60, 40), Frame(), ClickOn(game, 2, 2), Frame()});
  expected.insert(expected.end(),
                  {Refused(-1, -1, RefusalReason::kOffBoard), Refused(2, 2, RefusalReason::kTaken)});

  // One clear of each size; the board scans rows, then columns, and tries 3x3, 3x2, 2x3, 2x2 at each cell.
  Arrange(game, {{0, 0}, {1, 0}, {0, 1}}, kSingle);
  Play({ClickOn(game, 1, 1), Frame()});
  expected.insert(expected.end(), {Placed(kSingle, 1, 1, {{0, 0, 2, 2, 5}}), turn});
  Arrange(game, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, kSingle);
  Play({ClickOn(game, 1, 1), Frame()});
  expected.insert(expected.end(), {Placed(kSingle, 1, 1, {{0, 0, 3, 3, 30}}), turn});
  Arrange(game, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}, kSingle);
  Play({ClickOn(game, 1, 1), Frame()});
  expected.insert(expected.end(), {Placed(kSingle, 1, 1, {{0, 0, 3, 2, 15}}), turn});
  Arrange(game, {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}}, kSingle);
  Play({ClickOn(game, 1, 1), Frame()});
  expected.insert(expected.end(), {Placed(kSingle, 1, 1, {{0, 0, 2, 3, 15}}), turn});
  // Two rectangles at once, after the move took 3 seconds.
  Arrange(game, {{0, 0}, {1, 0}, {0, 1}, {3, 1}, {2, 2}, {3, 2}}, kPair);
  Play({Wait(3000), ClickOn(game, 1, 1), Frame()});
  expected.insert(expected.end(), {Placed(kPair, 1, 1, {{0, 0, 2, 2, 5}, {2, 1, 2, 2, 5}}, 0, 3000), turn});

  // A skip by hand costs 7.
  Arrange(game, {}, kSingle);
  Play({Right(60, 40), Frame()});
  expected.insert(expected.end(), {Skipped(kSingle, SkipCause::kPlayer, 7), turn});

  // The last five seconds are counted out, one each; then the move runs out: a skip by the timer.
  game._NextGrid[0]->Init3by3Piece(kPair);
  Play({Wait(19999), Frame()});
  for (int32_t s = 5; s >= 1; --s) {
    Play({Wait(1000), Frame()});
    expected.push_back(Tick(s));
  }
  Play({Wait(1), Frame(), Frame()});
  expected.insert(expected.end(), {Skipped(kPair, SkipCause::kTimer, 7, kLimit), turn});

  // A pause and a resume; the time stands still meanwhile.
  Play({Key(KEY_P), Frame(), Wait(60000), Key(KEY_P), Frame(), Frame()});
  expected.insert(expected.end(), {Plain(GameEventKind::kPaused), Plain(GameEventKind::kResumed)});

  // Out of skips: the third costs 7, the fourth ends the game for nothing; the turn still passes.
  game._NextGrid[0]->Init3by3Piece(kSingle);
  Play({Right(60, 40), Frame()});
  expected.insert(expected.end(), {Skipped(kSingle, SkipCause::kPlayer, 7), turn});
  game._NextGrid[0]->Init3by3Piece(kSingle);
  Play({Right(60, 40), Frame()});
  TGameEvent over = Plain(GameEventKind::kOver);
  over.scoreCount = 1;
  over.scores[0] = 5 + 30 + 15 + 15 + 10 - 7 - 7 - 7;
  expected.insert(expected.end(), {Skipped(kSingle, SkipCause::kPlayer, 0), over, turn});

  EXPECT_EQ(recorder->events, expected);
  EXPECT_EQ(game._Score[0], over.scores[0]);
  EXPECT_EQ(recorder->recorded, 1);
  // Nothing more once the game is over, however long the clock runs.
  Play({Wait(kLimit * 2), Frame(), Right(60, 40), Frame()});
  EXPECT_EQ(recorder->events.size(), expected.size());
}

TEST_F(GameEvents, HotseatReportsThePlayerOfEachEvent) {
  pzSettings::Moves = 2;  // two each
  pzGame& game = Begin(GameMode::Hotseat);
  Arrange(game, {{0, 0}, {1, 0}, {0, 1}}, kSingle);
  Play({ClickOn(game, 1, 1), Frame()});  // player 1 clears a 2x2
  Arrange(game, {{3, 3}}, kSingle);
  Play({ClickOn(game, 3, 3), Frame(), Right(60, 40), Frame()});  // player 2: a taken cell, then a skip
  game._NextGrid[0]->Init3by3Piece(kSingle);
  Play({Right(60, 40), Frame()});  // player 1 skips
  game._NextGrid[0]->Init3by3Piece(kSingle);
  Play({ClickOn(game, 4, 4), Frame()});  // player 2's placement is the last move

  TGameEvent refused = Refused(3, 3, RefusalReason::kTaken);
  refused.player = 1;
  TGameEvent over = Plain(GameEventKind::kOver, 0);
  over.scoreCount = 2;
  over.scores = {5 - 7, -7};
  const std::vector<TGameEvent> expected = {
      Placed(kSingle, 1, 1, {{0, 0, 2, 2, 5}}, 0),     Plain(GameEventKind::kTurn, 1),
      refused,                                         Skipped(kSingle, SkipCause::kPlayer, 7, 0, 1),
      Plain(GameEventKind::kTurn, 0),                  Skipped(kSingle, SkipCause::kPlayer, 7, 0, 0),
      Plain(GameEventKind::kTurn, 1),                  Placed(kSingle, 4, 4, {}, 1),
      Plain(GameEventKind::kTurn, 0),                  over,
  };
  EXPECT_EQ(recorder->events, expected);
}

}  // namespace
