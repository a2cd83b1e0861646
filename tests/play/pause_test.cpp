// Pausing a game: the keys and the focus that pause, what resumes, the move timer standing still, and the
// input a paused game ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "replay.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { pzState::CurrentState.reset(); }
};

// A way of pausing: a key, or the window losing the focus (key 0).
struct Trigger {
  std::string name;
  int key;
};
void Pull(const Trigger& trigger) {
  if (trigger.key != 0) {
    Play({Key(trigger.key)});
  } else {
    hl::LoseFocus();
  }
}

// A Survival game's first skip ends it: a move timer that ran on while paused would end the game.
TEST_F(PauseTest, TheMoveTimerStandsStillUntilResumedWhateverPausedAndResumedIt) {
  const Trigger pauses[] = {{"P", KEY_P}, {"Pause", KEY_PAUSE}, {"the focus lost", 0}};
  const std::vector<Step> resumes[] = {
      {Key(KEY_P)}, {Key(KEY_PAUSE)}, {Key(KEY_SPACE)}, {Key(KEY_RETURN)}, {Left(160, 250)}};
  for (const Trigger& pause : pauses) {
    for (const auto& resume : resumes) {
      SCOPED_TRACE(testing::Message() << "paused by " << pause.name << ", resumed by key/button "
                                      << resume.front().a << "/" << resume.front().button);
      StartHeadless();
      const auto game = StartGame(GameMode::Survival);
      Play({Move(Cell(*game, 2, 2)), Frame(), Wait(10000), Frame()});
      Pull(pause);
      Play({Frame()});
      ASSERT_EQ(game->IsPaused(), 1);
      // Far past the move's limit, and the focus back (nothing tells the game): still paused, nothing lost.
      Play({Wait(60000), Frame(30)});
      EXPECT_EQ(game->IsPaused(), 1);
      EXPECT_EQ(game->IsGameOver(), 0);
      EXPECT_EQ(game->GetTimeLeft(), 15000);

      Play(resume);
      Play({Frame()});
      EXPECT_EQ(game->IsPaused(), 0);
      EXPECT_EQ(game->_movecounter, 0) << "the press that resumed placed nothing";
      EXPECT_EQ(game->GetTimeLeft(), 15000);
      Play({Wait(14999), Frame()});
      EXPECT_EQ(game->IsGameOver(), 0);
      Play({Wait(1), Frame()});
      EXPECT_EQ(game->IsGameOver(), 1) << "the time left ran out where it would have without the pause";
    }
  }
}

TEST_F(PauseTest, APausedGameIgnoresEveryPlayInputButEscape) {
  const auto game = StartGame(GameMode::Custom);
  Play({Key(KEY_P), Frame()});
  const auto board = game->_MainGrid->_Grid;
  const int piece = CurrentPiece(*game);
  Play({Right(160, 250), Key(KEY_BACKSPACE), Key(KEY_DELETE), Key(KEY_LEFT), Key(KEY_UP), Frame(3)});
  EXPECT_EQ(game->IsPaused(), 1);
  // Nothing of that carries over once play goes on.
  Play({Key(KEY_P), Frame(), Frame()});
  EXPECT_EQ(game->IsPaused(), 0);
  EXPECT_EQ(game->_Skips[0], 3);
  EXPECT_EQ(game->_Score[0], 0);
  EXPECT_EQ(game->_MainGrid->_Grid, board);
  EXPECT_EQ(CurrentPiece(*game), piece);
  EXPECT_EQ((std::vector<int>{game->_cursorx, game->_cursory}), (std::vector<int>{2, 2}));

  Play({Key(KEY_P), Frame(), Key(KEY_ESCAPE), Frame()});
  EXPECT_FALSE(pzState::CurrentState) << "Escape leaves a paused game";
}

TEST_F(PauseTest, PressesInTheFrameThatPausesAndAFocusLostWhileResumingDoNothing) {
  const auto game = StartGame(GameMode::Custom);
  const Point cell = Cell(*game, 2, 2);
  // The click comes with the pause: it places nothing.
  Play({Move(cell), Frame(), Left(cell)});
  hl::LoseFocus();
  Play({Frame()});
  EXPECT_EQ(game->IsPaused(), 1);
  EXPECT_EQ(game->_movecounter, 0);
  // A resume that comes with a new loss of the focus leaves the game paused.
  Play({Key(KEY_SPACE)});
  hl::LoseFocus();
  Play({Frame()});
  EXPECT_EQ(game->IsPaused(), 1);
  Play({Left(cell), Frame(), Left(cell), Frame()});
  EXPECT_EQ(game->IsPaused(), 0);
  EXPECT_EQ(game->_movecounter, 1) << "one click resumed, the next placed";
}

TEST_F(PauseTest, AGameThatIsOverOrNotYetStartedIsNotPausedByWhatCameBefore) {
  // The focus lost in the menu, before the game began, does not pause it.
  hl::LoseFocus();
  PollSystem();
  const auto game = StartGame(GameMode::Survival);
  Play({Frame()});
  EXPECT_EQ(game->IsPaused(), 0);
  // Over: nothing pauses it, and the click still leaves.
  Play({Right(5, 5), Frame()});
  ASSERT_EQ(game->IsGameOver(), 1);
  Play({Key(KEY_P), Frame()});
  hl::LoseFocus();
  Play({Key(KEY_PAUSE), Frame()});
  EXPECT_EQ(game->IsPaused(), 0);
  Play({Left(5, 5), Frame()});
  EXPECT_FALSE(pzState::CurrentState);
}

TEST_F(PauseTest, HotseatPlayersShareThePause) {
  const auto game = StartGame(GameMode::Hotseat);
  Play({Right(5, 5), Frame(), Key(KEY_P), Frame()});
  EXPECT_EQ(game->IsPaused(), 1);
  EXPECT_EQ(game->_Player, 1);
  Play({Key(KEY_RETURN), Frame(), Right(5, 5), Frame()});
  EXPECT_EQ((std::vector<int>{game->_Skips[0], game->_Skips[1], game->_Player}), (std::vector<int>{2, 2, 0}));
}

}  // namespace
