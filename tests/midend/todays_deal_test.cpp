// Today's deal through the owner of the game in play: the date's Standard game whatever the settings say,
// one scored try a day committed when it starts, its result at its end, on Escape, after a close and a
// continue, or when a new game replaces it; practice after; the results kept in daily.ini through the store,
// and a hostile daily.ini never shown, never rewritten and told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/daily_state.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "play/daily.h"
#include "play/game_code.h"
#include "play/replay.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "store/store.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

// Lists the upcoming pieces as indices in the piece set, in queue order, so that two games can be
// compared by the deal they got rather than by their grid objects.
std::vector<int> Queue(const pzGame& game) {
  std::vector<int> pieces;
  for (const Grid& piece : game._NextGrid) pieces.push_back(PieceIndex(*piece));
  return pieces;
}

// Each test gets its own scratch directory and starts up in it, so daily.ini and game.ini hold
// just what the test itself made. The tests act through pzMidend and then check the bytes left on
// disk.
class TodaysDealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUpInHere();
    const auto today = pzMidend::Today();
    // Today() is an optional. A fatal failure here ends SetUp and keeps googletest from running
    // the test body, which would otherwise work with an unset date.
    ASSERT_TRUE(today);
    today_ = *today;
    date_ = DateText(today_);
  }
  void TearDown() override { ForgetFiles(); }
  // The program ending at once and starting again in the same directory.
  static void Restart() {
    // The state is dropped without pzMidend::Close(), so a test that wants an orderly close calls
    // that first. Load() then replaces what the run had in memory with what the two files hold.
    pzState::CurrentState.reset();
    pzMidend::Load();
  }
  // Play() drives whatever CurrentState holds, so a game has to be put there before any input. The
  // argument is evaluated first, which means the new game is begun while the previous state is
  // still current.
  static std::shared_ptr<pzGame> Start(std::shared_ptr<pzGame> game) {
    pzState::CurrentState = game;
    return game;
  }
  // The 35 moves of a Standard game as right clicks: 34 skips at 7 points, the last free.
  static void SkipToTheEnd(const pzGame& game) {
    while (game.IsGameOver() == 0) Play({Right(5, 5), Frame()});
  }
  // The raw bytes, not the parsed pzMidend::Results(), so that line endings, section order and a
  // file that must stay untouched are all checked exactly.
  static std::string Results() { return ReadBytes("daily.ini"); }
  // The whole of daily.ini when the date is its only finished day: the best equals that day's
  // score even when negative, and the Begun line written at the start is gone.
  std::string DayResults(int32_t score) const {
    const std::string s = std::to_string(score);
    return "[Daily]\r\nBest=" + s + "\r\n\r\n[Days]\r\n" + date_ + "=" + s + "\r\n\r\n";
  }

  // As a member the directory exists before SetUp and outlives TearDown, so start-up and the final
  // clean-up both happen inside it.
  ScratchDir dir_;
  TDate today_;
  std::string date_;
};

TEST_F(TodaysDealTest, IsTheDatesStandardGameWhateverTheSettingsSayAndStartingItCommitsTheDay) {
  // Each value differs from the daily deal's own (25000 ms, no skip limit, 35 moves, width 5), so
  // a setting that leaked into the deal would fail one of the checks below.
  pzSettings::Movetime = 9000;
  pzSettings::Skips = 0;
  pzSettings::Moves = 5;
  pzSettings::GameWidth = 7;
  const auto game = Start(pzMidend::StartDaily());
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_Setup, DailySetup(today_));
  EXPECT_EQ(game->_Title, "Daily deal");
  EXPECT_EQ(game->_Mode, GameMode::Standard);
  EXPECT_EQ(game->_timelimit, 25000);
  EXPECT_EQ(game->_SkipLimit, -1);
  EXPECT_EQ(game->GetRemainingMoves(), 35);
  EXPECT_EQ(game->_MainGrid->GetWidth(), 5);
  // The second game is built from the date's setup alone, without the midend or the settings.
  // Equal queues therefore show that the pieces follow from the setup and nothing else.
  EXPECT_EQ(Queue(*game), Queue(*MakeGame(DailySetup(today_)))) << "every player gets the date's pieces";

  // Committed before the first move: the results say so, and game.ini keeps the game for its day.
  EXPECT_EQ(Results(), "[Daily]\r\nBegun=" + date_ + "\r\n\r\n");
  const std::string kept = ReadBytes("game.ini");
  EXPECT_NE(kept.find("\r\nDaily=" + date_ + "\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\r\nTitle=Daily deal\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\r\nCode=" + GameCode(DailySetup(today_)) + "\r\n"), std::string::npos) << kept;
}

TEST_F(TodaysDealTest, EscapeRecordsTheScoreSoFarAndEveryLaterPlayIsPractice) {
  const auto game = Start(pzMidend::StartDaily());
  Play({Left(Cell(*game, 2, 2)), Frame(), Right(5, 5), Frame()});
  // Taken from the game instead of written as a number, because the first piece, and so the points
  // for placing it, changes with the date.
  const int32_t score = game->_Score[0];
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(Results(), DayResults(score));
  EXPECT_FALSE(std::filesystem::exists("game.ini"));
  EXPECT_EQ(DayRowLabel(), "Today's deal: " + std::to_string(score));
  EXPECT_FALSE(pzMidend::TakeDailyResult()) << "Escape goes to the menu, not to the result screen";

  // The same call that began the try now gives a practice game, as the day already has its result.
  const auto practice = Start(pzMidend::StartDaily());
  EXPECT_EQ(practice->_Title, "Practice deal");
  EXPECT_EQ(practice->_Setup, DailySetup(today_));
  SkipToTheEnd(*practice);
  // _BestLine is reached through pzStandardGame, not the pzGame base, hence the cast. The line is
  // read while the finished game is still the current state.
  auto* const single = dynamic_cast<pzStandardGame*>(practice.get());
  ASSERT_TRUE(single);
  EXPECT_EQ(single->_BestLine, "Practice: not recorded.");
  Play({Left(5, 5), Frame()});
  EXPECT_FALSE(pzMidend::TakeDailyResult());
  Start(pzMidend::StartPractice(today_));
  Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(Results(), DayResults(score)) << "practice is never recorded";
}

TEST_F(TodaysDealTest, ItsEndIsTheDaysResultAndOpensTheResultScreenOnceTheGameIsLeft) {
  const auto game = Start(pzMidend::StartDaily());
  SkipToTheEnd(*game);
  EXPECT_EQ(game->_Score[0], -238);
  // With no earlier result any score is the best, so even -238 (34 skips at -7, the last one free)
  // is announced and written as Best.
  EXPECT_EQ(dynamic_cast<pzStandardGame&>(*game)._BestLine, "New best daily score!");
  EXPECT_EQ(Results(), DayResults(-238));
  EXPECT_FALSE(pzMidend::TakeDailyResult()) << "not while the game-over screen shows";

  // Click and frames are run singly to look at the state between them: the first pass must swap
  // the game for the result screen, and the second, with no new input, must leave that screen in
  // place.
  hl::Click(MOUSE_LEFT, 5, 5);
  app::FramePass(NextMenuState);
  const auto screen = std::dynamic_pointer_cast<pzDailyState>(pzState::CurrentState);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->_Result, (TDailyResult{today_, -238}));
  app::FramePass(NextMenuState);
  EXPECT_EQ(pzState::CurrentState, screen) << "the click that left the game is not taken by the screen";
}

TEST_F(TodaysDealTest, AClosedWindowKeepsTheTryToBeContinuedAndScored) {
  const auto game = Start(pzMidend::StartDaily());
  Play({Left(Cell(*game, 2, 2)), Frame()});
  pzMidend::Close();
  Restart();
  // Read before Continue(), because a game that has been continued is no longer offered.
  EXPECT_EQ(DayRowLabel(), "Continue Daily deal");
  const auto back = Start(pzMidend::Continue());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->_Title, "Daily deal");
  EXPECT_EQ(back->_Setup, DailySetup(today_));
  EXPECT_EQ(back->_Code, GameCode(DailySetup(today_)));
  // A continued game starts paused, so P has to resume it before the right click can count as a
  // skip.
  Play({Key(KEY_P), Frame(), Right(5, 5), Frame()});
  const int32_t score = back->_Score[0];
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(Results(), DayResults(score));
}

TEST_F(TodaysDealTest, ANewGameOverTheKeptTryRecordsTheScoreItWasKeptWith) {
  const auto game = Start(pzMidend::StartDaily());
  Play({Right(5, 5), Frame(), Right(5, 5), Frame()});
  pzMidend::Close();
  Restart();
  Start(pzMidend::Start(GameMode::Survival));
  // Two skips make -14, known here just from the kept game. It is checked before Escape, so the
  // result must have been recorded when the Survival game started, not when it was left.
  EXPECT_EQ(Results(), DayResults(-14));
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(DayRowLabel(), "Today's deal: -14");
}

TEST_F(TodaysDealTest, ACommittedDayWhoseGameIsGoneCountsAsPlayedForNothing) {
  Start(pzMidend::StartDaily());
  Play({Right(5, 5), Frame()});
  pzState::CurrentState.reset();  // the program killed; then game.ini is lost
  std::filesystem::remove("game.ini");
  // Still just the Begun line: the day was committed but never got a score. With game.ini gone
  // there is nothing to take one from, so the day reads as 0 and the file stays as it was.
  const std::string committed = Results();
  Restart();
  EXPECT_EQ(DayRowLabel(), "Today's deal: 0");
  EXPECT_EQ(Results(), committed) << "reading the results writes nothing";
  EXPECT_EQ(Start(pzMidend::StartDaily())->_Title, "Practice deal");
  Play({Key(KEY_ESCAPE), Frame()});
  Start(pzMidend::Start(GameMode::Standard));
  EXPECT_EQ(Results(), committed);
}

TEST_F(TodaysDealTest, TheResultsAreSavedByTheWriterAndReadBackAtTheNextStart) {
  ASSERT_TRUE(pzStore::StartWriter());
  Start(pzMidend::StartDaily());
  Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
  // Stopping the writer before the restart lets the queued saves reach the disk, so that Load()
  // reads the finished file.
  pzStore::StopWriter();
  Restart();
  EXPECT_EQ(pzMidend::Results().ScoreOn(today_), -7);
  EXPECT_EQ(pzMidend::Results().Streak(today_), 1);
}

TEST_F(TodaysDealTest, ResultsAnotherCopyRecordedMeanwhileAreKeptAndAFileSpoiltMeanwhileIsNotWritten) {
  const std::string yesterday = DateText(AddDays(today_, -1));
  // The run loaded its results before this file existed. Yesterday's 300 can survive only if the
  // file is read again before today's entry is written; -7 then leaves Best at 300 and makes a
  // streak of two days.
  WriteBytes("daily.ini", "[Daily]\nBest=300\n[Days]\n" + yesterday + "=300\n");  // after start-up
  Start(pzMidend::StartDaily());
  Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(Results(),
            "[Daily]\r\nBest=300\r\n\r\n[Days]\r\n" + yesterday + "=300\r\n" + date_ + "=-7\r\n\r\n");
  EXPECT_EQ(pzMidend::Results().Streak(today_), 2);

  // Another copy begun today's try meanwhile: this one's is practice.
  std::filesystem::remove("daily.ini");
  // Forgets the results in memory, so that the Begun line written next is the sole reason for
  // today's game to be practice.
  Restart();
  WriteBytes("daily.ini", "[Daily]\nBegun=" + date_ + "\n");
  Start(pzMidend::StartDaily());
  EXPECT_EQ(std::dynamic_pointer_cast<pzGame>(pzState::CurrentState)->_Title, "Practice deal");

  // A file spoilt by hand during the run is told once and left as it is.
  WriteBytes("daily.ini", "");
  // Loading the emptied file makes the day free again. Without that the next game would be
  // practice, and Escape would have no result to record over the spoilt file.
  Restart();
  Start(pzMidend::StartDaily());
  WriteBytes("daily.ini", "[Days]\nspoilt=1\n");
  testing::internal::CaptureStderr();
  Play({Key(KEY_ESCAPE), Frame()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[Days] spoilt is not a date"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(Results(), "[Days]\nspoilt=1\n");
}

TEST_F(TodaysDealTest, HostileResultsAreNeverShownNeverRewrittenAndToldOnce) {
  const std::string day = "[Days]\n" + date_ + "=412\n";
  struct Case {
    std::string name;
    std::string text;
    std::string why;
  };
  // Apart from the fault it is named for, a case is kept consistent where it can be: the oversized
  // file has a matching best and day, so its padding alone gets it refused.
  const Case cases[] = {
      {"no best", day, "[Daily] Best is missing"},
      {"a best below the day's", "[Daily]\nBest=10\n" + day, "[Daily] Best is below a day's score"},
      {"a day in the future", "[Daily]\nBest=5\n[Days]\n9999-12-31=5\n", "in the future"},
      {"a score no game makes", "[Daily]\nBest=5000\n[Days]\n" + date_ + "=5000\n", "out of range"},
      {"a begun day that is no date", "[Daily]\nBegun=today\n", "[Daily] Begun is not a date"},
      {"a begun day before the last", "[Daily]\nBest=412\nBegun=2000-01-01\n" + day,
       "not after the last day"},
      {"over 64 KiB", "[Daily]\nBest=412\n" + day + std::string(70000, ';'), "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("daily.ini", c.text);
    testing::internal::CaptureStderr();
    Restart();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("daily.ini"), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(DayRowLabel(), "Today's deal");
    EXPECT_TRUE(pzMidend::Results().Days().empty());
    // Today's deal is still played and counts for this run; the file stays as it was.
    Start(pzMidend::StartDaily());
    // Escape also removes game.ini, so the next case's restart finds no kept game and the row
    // reads "Today's deal" instead of offering to continue one.
    Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
    EXPECT_EQ(DayRowLabel(), "Today's deal: -7");
    EXPECT_EQ(Results(), c.text);
  }
  // A directory in its place is never written either.
  std::filesystem::remove("daily.ini");
  std::filesystem::create_directory("daily.ini");
  testing::internal::CaptureStderr();
  Restart();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  Start(pzMidend::StartDaily());
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_TRUE(std::filesystem::is_directory("daily.ini"));
}

// Midnight, on a calendar handed to the owner: a deal begun on one day and left on the next is the first
// day's result, and a menu open since before midnight offers the new day's deal.
TEST_F(TodaysDealTest, ADealBegunBeforeMidnightAndLeftAfterItIsTheFirstDaysResult) {
  TDate now{2026, 12, 17};
  // The calendar refers to the local variable, so assigning to now moves the midend to another day
  // at once.
  pzMidend::SetCalendar([&now] { return std::optional<TDate>(now); });
  const auto game = Start(pzMidend::StartDaily());
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_Setup, DailySetup(now));
  Play({Right(5, 5), Frame()});
  now = {2026, 12, 18};
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(pzMidend::Results().ScoreOn({2026, 12, 17}), -7);
  EXPECT_FALSE(pzMidend::Results().ScoreOn({2026, 12, 18}));

  // Back to the 17th, so that the menu is built before midnight. One frame without input after the
  // change must then be enough to refresh its row.
  now = {2026, 12, 17};
  const auto menu = std::make_shared<pzMenuState>()->Init();
  pzState::CurrentState = menu;
  EXPECT_EQ(menu->_Menu->GetText(5), "Today's deal: -7");
  now = {2026, 12, 18};
  Play({Frame()});
  EXPECT_EQ(menu->_Menu->GetText(5), "Today's deal");
  // The calendar holds a reference to now, so it is taken away before now goes out of scope.
  pzMidend::SetCalendar(nullptr);
}

TEST_F(TodaysDealTest, ItsNameAndDateShowWhileItIsPlayedAndInNoOtherGame) {
  const auto dealLines = [] {
    // Clearing the recorder limits the list to the one frame drawn next. Text at x 162 is
    // collected in drawing order, so a further line there would fail the comparison as well.
    hl::Recorder().Reset();
    Play({Frame()});
    std::vector<std::string> lines;
    for (const auto& c : hl::Recorder().Commands()) {
      if (c.kind == platform::DrawCommand::Kind::Text && c.x == 162.0f) lines.push_back(c.text);
    }
    return lines;
  };
  const std::vector<std::string> shown = {"Today's deal", date_};
  const auto game = Start(pzMidend::StartDaily());
  EXPECT_EQ(dealLines(), shown);
  pzMidend::Close();
  Restart();
  Start(pzMidend::Continue());
  EXPECT_EQ(dealLines(), shown) << "continued after a close";
  // Leaving the try records it, which is what turns the next StartDaily() into practice.
  Play({Key(KEY_ESCAPE), Frame()});
  Start(pzMidend::StartDaily());
  EXPECT_TRUE(dealLines().empty()) << "practice";
  Start(pzMidend::Start(GameMode::Standard));
  EXPECT_TRUE(dealLines().empty());
}

}  // namespace
