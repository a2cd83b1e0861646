// Watching a game of the records again: a key on the records screen replays that game of the ten best from
// its code and moves, Escape comes back to the page; a game whose kept score its moves do not give is
// refused in one line, and records.ini is left as it was. The par of each game's deal is kept with it, found
// by its end or searched once while the records are shown, stands on its row, and its game is watched with
// Ctrl and the row's digit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "menu/menu_state.h"
#include "menu/records_state.h"
#include "menu/replay_state.h"
#include "midend/midend.h"
#include "midend/par_watch.h"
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
  // Runs frames until done() holds, for at most two minutes of the clock on the wall (a search runs on a
  // thread of its own at the lowest priority).
  static bool FramesUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Play({Frame()});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static std::shared_ptr<pzRecordsState> Records() {
    return std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState);
  }
  // Ctrl+1 watches the par game of the best game; played to its end, it scores the par.
  static void WatchTheParGameToItsEnd(int32_t par) {
    Play({Key('1', MOD_CONTROL), Frame()});
    const auto replay = std::dynamic_pointer_cast<pzReplayState>(pzState::CurrentState);
    ASSERT_TRUE(replay) << "Ctrl+1 watches the par game";
    EXPECT_EQ(replay->Game()._Title, "Par game");
    for (int i = 0; i < 35 && replay->Game().IsGameOver() == 0; ++i) Play({Key(KEY_RIGHT), Frame()});
    EXPECT_NE(replay->Game().IsGameOver(), 0);
    EXPECT_EQ(replay->Game()._Score[0], par);
    Play({Key(KEY_ESCAPE), Frame()});
    EXPECT_TRUE(Records()) << "back on the records";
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
  // The par the game lacks is found first, so that nothing else is left to write.
  Play({Frame()});
  ASSERT_TRUE(FramesUntil([] { return !pzRecords::FindingPars(); })) << "no par within two minutes";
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

TEST_F(RecordsReplayTest, AGamesParFoundByItsEndIsKeptWithItShownOnItsRowAndWatched) {
  pzMidend::AddListener(pzParWatch::Instance());
  const auto game = StartGame(GameMode::Standard);
  ASSERT_TRUE(FramesUntil([] { return pzParWatch::Instance()->Idle(); })) << "no par within two minutes";
  Play({Left(Cell(*game, 2, 2)), Frame()});
  while (game->IsGameOver() == 0) Play({Right(5, 5), Frame()});
  Play({Frame(), Left(5, 5), Frame()});
  pzMidend::RemoveListener(pzParWatch::Instance());
  const TRecordPar* par = pzRecords::Current().ParOf(game->_Code);
  ASSERT_NE(par, nullptr) << "the par found is kept with the game";
  EXPECT_GE(par->score, game->_Score[0]);
  const std::string text = ReadBytes("records.ini");
  EXPECT_NE(text.find("\r\n[Par]\r\n" + game->_Code + "=" + std::to_string(par->score) + " "),
            std::string::npos)
      << text;

  pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
  Play({Key(KEY_R), Frame()});
  ASSERT_TRUE(Records());
  ASSERT_EQ(Records()->_Page.best.size(), 1u);
  EXPECT_EQ(Records()->_Page.best[0].par, std::to_string(par->score));
  EXPECT_FALSE(pzRecords::FindingPars()) << "a par kept is not searched again";
  WatchTheParGameToItsEnd(par->score);
  EXPECT_EQ(ReadBytes("records.ini"), text);
}

TEST_F(RecordsReplayTest, AGameEndedBeforeItsParGetsItOnceWhileTheRecordsAreShown) {
  // A deal of its own (the clock seeds it): the watch keeps the last par it found, which a test before this one
  // in the same process may have found for the deal the clock's start gives.
  platform::headless::AdvanceMs(7919);
  PlayAndOpenTheRecords();
  const std::string code = pzRecords::Current().Table(RecordTable::kStandard).Entries().back().code;
  EXPECT_EQ(pzRecords::Current().ParOf(code), nullptr) << "no search ran while it was played";
  EXPECT_TRUE(Records()->_Page.best[0].par.empty());
  Play({Frame()});
  EXPECT_TRUE(pzRecords::FindingPars()) << "the records screen searches the par it lacks";
  ASSERT_TRUE(FramesUntil([] { return !Records()->_Page.best[0].par.empty(); }))
      << "no par within two minutes";
  const TRecordPar par = *pzRecords::Current().ParOf(code);
  EXPECT_EQ(Records()->_Page.best[0].par, std::to_string(par.score));
  const std::string text = ReadBytes("records.ini");
  EXPECT_NE(text.find("\r\n[Par]\r\n" + code + "=" + std::to_string(par.score) + " "), std::string::npos)
      << text;
  EXPECT_FALSE(pzRecords::FindingPars());
  WatchTheParGameToItsEnd(par.score);

  // At the next start it is read back and searched no more.
  pzRecords::Load();
  pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
  Play({Key(KEY_R), Frame(3)});
  EXPECT_EQ(Records()->_Page.best[0].par, std::to_string(par.score));
  EXPECT_FALSE(pzRecords::FindingPars());
  EXPECT_EQ(ReadBytes("records.ini"), text);

  // A par whose moves do not give it is refused in one line, and the file is left as it is.
  std::string edited = text;
  const std::string kept = code + "=" + std::to_string(par.score) + " ";
  edited.replace(edited.find(kept), kept.size(), code + "=" + std::to_string(par.score + 5) + " ");
  WriteBytes("records.ini", edited);
  pzRecords::Load();
  pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
  Play({Key(KEY_R), Frame(), Key('1', MOD_CONTROL), Frame()});
  ASSERT_TRUE(Records()) << "the par game is not shown";
  EXPECT_EQ(Records()->_Refusal, "The replay's moves give " + std::to_string(par.score) +
                                     " points, not its " + std::to_string(par.score + 5) + ".");
  Play({Frame(5)});
  EXPECT_EQ(ReadBytes("records.ini"), edited);
}

}  // namespace
