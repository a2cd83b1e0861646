// Watching a game of the records again: a key on the records screen replays that game of the ten best from
// its code and moves, Escape comes back to the page; a game whose kept score its moves do not give is
// refused in one line, and records.ini is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "menu/menu_state.h"
#include "menu/records_state.h"
#include "menu/replay_state.h"
#include "midend/midend.h"
#include "play/replay.h"
#include "records/kept_records.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;

class RecordsReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pzMidend::SetCalendar([] { return std::optional<TDate>(TDate{2027, 1, 4}); });
    StartUpInHere();
    pzRecords::Load();
  }
  void TearDown() override {
    ForgetFiles();
    pzMidend::SetCalendar(nullptr);
  }
  // A Standard game: one piece on the middle cell, then skips to its end; back to a fresh main menu, and the
  // records screen opened from it.
  static int32_t PlayAndOpenTheRecords() {
    const auto game = StartGame(GameMode::Standard);
    Play({Left(Cell(*game, 2, 2)), Frame()});
    while (game->IsGameOver() == 0) Play({Right(5, 5), Frame()});
    Play({Frame(), Left(5, 5), Frame()});
    pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
    Play({Key(KEY_R), Frame()});
    EXPECT_TRUE(std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState));
    return game->_Score[0];
  }
  ScratchDir dir_;
};

TEST_F(RecordsReplayTest, AGameOfTheTenBestIsWatchedAndEscapeComesBack) {
  const int32_t score = PlayAndOpenTheRecords();
  Play({Key('1'), Frame()});
  const auto replay = std::dynamic_pointer_cast<pzReplayState>(pzState::CurrentState);
  ASSERT_TRUE(replay) << "1 watches the best game";
  for (int i = 0; i < 35; ++i) Play({Key(KEY_RIGHT), Frame()});
  EXPECT_NE(replay->Game().IsGameOver(), 0);
  EXPECT_EQ(replay->Game()._Score[0], score);
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_TRUE(std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState)) << "back on the records";
  // A row the page does not have does nothing.
  const auto records = std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState);
  Play({Key('2'), Frame()});
  EXPECT_EQ(pzState::CurrentState, records);
  EXPECT_TRUE(records->_Refusal.empty());
}

TEST_F(RecordsReplayTest, AHandEditedScoreIsRefusedInOneLineAndTheFileIsLeftAsItIs) {
  const int32_t score = PlayAndOpenTheRecords();
  std::string text = ReadBytes("records.ini");
  const std::string kept = " " + std::to_string(score) + " ";
  const size_t at = text.find(kept);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, kept.size(), " " + std::to_string(score + 5) + " ");
  WriteBytes("records.ini", text);
  pzRecords::Load();
  pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
  Play({Key(KEY_R), Frame(), Key('1'), Frame()});
  const auto records = std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState);
  ASSERT_TRUE(records) << "the replay is not shown";
  EXPECT_EQ(records->_Refusal, "The replay's moves give " + std::to_string(score) + " points, not its " +
                                   std::to_string(score + 5) + ".");
  Play({Frame(5)});
  EXPECT_EQ(ReadBytes("records.ini"), text);
}

}  // namespace
