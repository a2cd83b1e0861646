// records.ini through the owner of the game in play: a Standard game that ends is kept with its date, code
// and every move; games that keep no records leave no file; a best score from before stands among the ten
// without a date until the file holds it; a hostile file is never used nor rewritten and told once. And the
// band: the records and the rules open over the menu that was shown, and Escape or their key returns to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu/band.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "menu/records_state.h"
#include "menu/rules_state.h"
#include "midend/midend.h"
#include "play/game_code.h"
#include "play/replay.h"
#include "records/kept_records.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

// Fixed so that the date text and the daily deal the tests expect are the same on whatever day
// they run.
constexpr TDate kToday{2027, 1, 4};

// True only if one text command equals the whole string; a part of a longer text does not count.
// Callers reset the recorder first, so that text from an earlier screen cannot answer for the
// frame under test.
bool Drew(const std::string& text) {
  for (const auto& c : hl::Recorder().Commands()) {
    if (c.kind == platform::DrawCommand::Kind::Text && c.text == text) return true;
  }
  return false;
}

class KeptRecordsTest : public ::testing::Test {
 protected:
  // The calendar is replaced before start-up, so whatever start-up loads already sees the fixed
  // day.
  void SetUp() override {
    pzMidend::SetCalendar([] { return std::optional<TDate>(kToday); });
    StartUp();
  }
  void TearDown() override {
    ForgetFiles();
    pzMidend::SetCalendar(nullptr);
  }
  // Also called inside tests to stand for a restart: the files in the directory stay, and
  // everything is read again. The records load last, when config.ini and its best scores have been
  // read.
  static void StartUp() {
    StartUpInHere();
    pzRecords::Load();
  }
  // Right-clicks skip one piece per frame until the rules end the game. The game must be the
  // current state: Play drives only that one, and with another state there the loop would never
  // finish.
  static void SkipToTheEnd(const pzGame& game) {
    while (game.IsGameOver() == 0) Play({Right(5, 5), Frame()});
    Play({Frame()});
  }
  // As a member it is built before SetUp and destroyed after TearDown, so loading and forgetting
  // the files both happen while it exists.
  ScratchDir dir_;
};

TEST_F(KeptRecordsTest, AStandardGameThatEndsIsKeptWithItsDateCodeAndMovesAndOthersAreNot) {
  auto custom = StartGame(GameMode::Custom);
  SkipToTheEnd(*custom);
  // Checked before the Standard game below, which does make the file.
  EXPECT_FALSE(std::filesystem::exists("records.ini")) << "a Custom game keeps no records";

  const auto game = StartGame(GameMode::Standard);
  Play({Left(Cell(*game, 2, 2)), Frame()});
  SkipToTheEnd(*game);
  const std::string text = ReadBytes("records.ini");
  // The fields are number, date, score, code and moves. The line stops after the first move, 2.2
  // for the click on column 2, row 2, because the skips that follow are checked through the
  // entries instead.
  const std::string line = "1=2027-01-04 " + std::to_string(game->_Score[0]) + " " + game->_Code + " 2.2:";
  EXPECT_NE(text.find("[Standard]\r\n" + line), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nPlayed=1\r\n"), std::string::npos) << text;
  const auto& entries = pzRecords::Current().Table(RecordTable::kStandard).Entries();
  ASSERT_EQ(entries.size(), 1u);
  // One placed piece and 34 skips: a skip uses up a move too, so index 0 is the placement and
  // index 34 the last skip.
  EXPECT_EQ(entries[0].moves.size(), 35u);
  EXPECT_TRUE(entries[0].whole);
  EXPECT_FALSE(entries[0].moves[0].skipped);
  EXPECT_TRUE(entries[0].moves[34].skipped);

  // Read back at the next start, and shown on the records page.
  pzState::CurrentState.reset();
  StartUp();
  EXPECT_EQ(pzRecords::Current().Table(RecordTable::kStandard).Entries(), entries);
  pzState::CurrentState = std::make_shared<pzRecordsState>()->Init({});
  hl::Recorder().Reset();
  Play({Frame()});
  EXPECT_TRUE(Drew("Games played: 1 (the latest: " + std::to_string(game->_Score[0]) + ")"));
  EXPECT_TRUE(Drew("2027-01-04"));
  EXPECT_TRUE(Drew(std::to_string(game->_Score[0])));

  // Today's deal: its scored try is kept under the deal's day; its practice is not.
  pzState::CurrentState = pzMidend::StartDaily();
  SkipToTheEnd(*std::dynamic_pointer_cast<pzGame>(pzState::CurrentState));
  pzState::CurrentState = pzMidend::StartPractice(kToday);
  SkipToTheEnd(*std::dynamic_pointer_cast<pzGame>(pzState::CurrentState));
  // Looked at after both games, so a practice game kept as well would show up as a second entry.
  const auto& days = pzRecords::Current().Table(RecordTable::kDaily);
  ASSERT_EQ(days.Entries().size(), 1u);
  EXPECT_EQ(days.Entries()[0].date, kToday);
  EXPECT_EQ(days.Entries()[0].code, GameCode(DailySetup(kToday)));
  EXPECT_EQ(days.Entries()[0].moves.size(), 35u);
}

TEST_F(KeptRecordsTest, AFirstStartsHintStaysUntilTheRulesWereOpenedOrAGameEnded) {
  const std::string hint = "New here? F1 shows how to play.";
  for (const bool byRules : {true, false}) {
    StartUp();
    // Set again in each round, because the round before ended with the hint gone.
    SetFirstStart(true);
    pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
    hl::Recorder().Reset();
    Play({Frame()});
    EXPECT_TRUE(Drew(hint));
    if (byRules) {
      // Escape returns to the same menu, so only the other branch, where a game took the menu's
      // place, has to make a new one.
      Play({Key(KEY_F1), Frame(), Key(KEY_ESCAPE), Frame()});
    } else {
      SkipToTheEnd(*StartGame(GameMode::Hotseat));
      pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
    }
    hl::Recorder().Reset();
    Play({Frame()});
    EXPECT_FALSE(Drew(hint)) << (byRules ? "after the rules" : "after a game");
    // The flag outlives the menu, so it is cleared for the tests that follow.
    SetFirstStart(false);
  }
}

TEST_F(KeptRecordsTest, ABestScoreFromBeforeStandsAmongTheTenUntilTheFileHoldsIt) {
  WriteBytes("config.ini", "[Scores]\r\nStandard=333\r\n\r\n");
  // SetUp has already started up without this score; a second start reads it.
  StartUp();
  const auto best = pzRecords::Current().Table(RecordTable::kStandard).Best();
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0]->score, 333);
  EXPECT_EQ(best[0]->date, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists("records.ini")) << "nothing is written before a game ends";
  SkipToTheEnd(*StartGame(GameMode::Standard));
  // A dash stands for the unknown date and another for the unknown code, and the dots stand where
  // the moves would be.
  EXPECT_NE(ReadBytes("records.ini").find("0=- 333 - ...\r\n"), std::string::npos)
      << ReadBytes("records.ini");
  // The two positions coincide when the first Standard= is the one followed by 333. The game just
  // ended placed nothing, so it had no score to beat that.
  EXPECT_EQ(ReadBytes("config.ini").find("Standard=333"), ReadBytes("config.ini").find("Standard="))
      << "config.ini keeps its best score";
}

TEST_F(KeptRecordsTest, AHostileFileIsNotUsedNotRewrittenAndToldOnce) {
  const std::string hostile = "[Standard]\r\n1=2027-01-01 999 -\r\nPlayed=many\r\n";
  WriteBytes("records.ini", hostile);
  // Capturing starts before the load and spans two finished games, so a message repeated at either
  // game's end would break the exact comparison below.
  testing::internal::CaptureStderr();
  StartUp();
  SkipToTheEnd(*StartGame(GameMode::Standard));
  SkipToTheEnd(*StartGame(GameMode::Standard));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes("records.ini"), hostile);
  EXPECT_EQ(told, "tessaly: not using the records in records.ini: [Standard] Played is not a count\n");
  // The games of this run are still shown.
  EXPECT_EQ(pzRecords::Current().Table(RecordTable::kStandard).Played(), 2);
}

TEST_F(KeptRecordsTest, TheBandOpensItsScreensOverTheShownMenuAndTheyReturnToIt) {
  const auto menu = std::make_shared<pzMenuState>()->Init();
  pzState::CurrentState = menu;
  menu->_Menu->Disable();
  // The settings menu is shown instead of the main one, so a return that merely opened the main
  // menu would fail.
  menu->_Settings->Enable();
  struct TCase {
    int open;
    int close;
    bool rules;
  };
  // The cases share one menu, so each also starts from the state the previous return left.
  for (const TCase c : {TCase{KEY_F1, KEY_ESCAPE, true}, TCase{KEY_F1, KEY_F1, true},
                        TCase{KEY_R, KEY_ESCAPE, false}, TCase{KEY_R, KEY_R, false}}) {
    Play({Key(c.open), Frame()});
    if (c.rules) {
      EXPECT_TRUE(std::dynamic_pointer_cast<pzRulesState>(pzState::CurrentState));
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState));
    }
    EXPECT_EQ(menu->_Settings->IsEnabled(), 0) << "a menu under the screen takes no presses";
    Play({Key(c.close), Frame()});
    // Compares pointers: it must be the same menu object, not a new one that looks alike.
    EXPECT_EQ(pzState::CurrentState, menu);
    EXPECT_NE(menu->_Settings->IsEnabled(), 0) << "back on the settings menu";
    EXPECT_EQ(menu->_Menu->IsEnabled(), 0);
  }
  // By the mouse: the band's buttons, and Back.
  Play({Left(20, 12), Frame()});
  EXPECT_TRUE(std::dynamic_pointer_cast<pzRecordsState>(pzState::CurrentState));
  Play({Left(20, 15), Frame()});
  EXPECT_EQ(pzState::CurrentState, menu);
  Play({Left(120, 12), Frame()});
  EXPECT_TRUE(std::dynamic_pointer_cast<pzRulesState>(pzState::CurrentState));
  Play({Left(20, 15), Frame()});
  EXPECT_EQ(pzState::CurrentState, menu);
  EXPECT_FALSE(std::filesystem::exists("records.ini"));
}

}  // namespace
