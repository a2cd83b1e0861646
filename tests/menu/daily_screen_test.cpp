// The main menu's row 5 with today's deal, the day's result screen (its lines, the share line copied by
// Ctrl+C or a click, practice, the way back), and Ctrl+V starting the game of a pasted code or saying why
// not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "menu/daily_state.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/testing/headless.h"
#include "play/daily.h"
#include "play/game_code.h"
#include "play/replay.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
namespace hl = platform::headless;
using Kind = platform::DrawCommand::Kind;

// At the default height rows are 25 + 20 pixels high from y 40; this is the middle of row `row`.
int RowY(int row) { return 40 + 45 * row + 12; }

// The files in the working directory.
std::vector<std::string> Files() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Texts the last frame drew.
std::vector<std::string> TextsDrawn() {
  std::vector<std::string> texts;
  for (const auto& c : hl::Recorder().Commands()) {
    if (c.kind == Kind::Text) texts.push_back(c.text);
  }
  return texts;
}

bool Drew(const std::string& text) {
  const auto texts = TextsDrawn();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class DailyScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUpInHere();
    today_ = *pzMidend::Today();
    ShowMenu();
  }
  void TearDown() override { ForgetFiles(); }
  // A frame of the loop as the program runs it, the slot refilled as it refills it.
  static void Pass() {
    AppTerminate();
    hl::Recorder().Reset();
    app::FramePass(NextMenuState);
  }
  void ShowMenu() {
    menu_ = std::make_shared<pzMenuState>()->Init();
    pzState::CurrentState = menu_;
    Pass();
  }
  static void Click(int x, int y) {
    hl::Click(MOUSE_LEFT, x, y);
    Pass();
  }

  ScratchDir dir_;
  TDate today_;
  std::shared_ptr<pzMenuState> menu_;
};

TEST_F(DailyScreenTest, RowFiveStartsTodaysDealThenShowsTheDaysScoreAndOpensItsResultScreen) {
  EXPECT_EQ(menu_->_Menu->GetText(5), "Today's deal");
  Click(60, RowY(5));
  const auto game = std::dynamic_pointer_cast<pzStandardGame>(pzState::CurrentState);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_Title, "Daily deal");
  Play({Right(5, 5), Frame(), Right(5, 5), Frame()});
  hl::PressKey(KEY_ESCAPE);
  Pass();
  Pass();
  menu_ = std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState);
  ASSERT_TRUE(menu_) << "Escape leads back to the main menu";
  EXPECT_EQ(menu_->_Menu->GetText(5), "Today's deal: -14");

  Click(60, RowY(5));
  const auto screen = std::dynamic_pointer_cast<pzDailyState>(pzState::CurrentState);
  ASSERT_TRUE(screen) << "a played day opens its result screen";
  Pass();
  const std::string date = DateText(today_);
  const std::string share = "Tessaly daily deal " + date + ": -14 points";
  for (const std::string& line : {"Daily deal " + date, std::string("Score: -14"),
                                  std::string("Best daily score: -14"), std::string("Days in a row: 1"),
                                  std::string("Last seven days:"), std::string("Play it again for practice"),
                                  share, std::string("Ctrl+C, or a click on the line above, copies it.")}) {
    EXPECT_TRUE(Drew(line)) << line;
  }
  // The last of the seven days is today ("  Thu 12-17: -14"), the one before not played.
  EXPECT_EQ(screen->_Lines[11].substr(6), date.substr(5) + ": -14");
  EXPECT_EQ(screen->_Lines[10].substr(6), DateText(AddDays(today_, -1)).substr(5) + ": -");

  // Ctrl+C copies the share line and says so; so does a click on it.
  hl::PressKey(KEY_C, MOD_CONTROL);
  Pass();
  EXPECT_EQ(hl::Clipboard(), share);
  EXPECT_TRUE(Drew("Copied to the clipboard."));
  hl::SetClipboard("");
  Click(160, 412);
  EXPECT_EQ(hl::Clipboard(), share);
  EXPECT_EQ(pzState::CurrentState, screen) << "the click on the share line stays on the screen";

  // A click anywhere else returns; so does Escape.
  Click(160, 200);
  EXPECT_TRUE(std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState));
  Pass();  // the new menu measures its rows when first drawn
  Click(60, RowY(5));
  ASSERT_TRUE(std::dynamic_pointer_cast<pzDailyState>(pzState::CurrentState));
  hl::PressKey(KEY_ESCAPE);
  Pass();
  EXPECT_TRUE(std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState));
}

TEST_F(DailyScreenTest, AMenuLeftOpenOverMidnightOffersTheNewDaysDeal) {
  const std::string yesterday = DateText(AddDays(today_, -1));
  WriteBytes("daily.ini", "[Daily]\nBest=412\n[Days]\n" + yesterday + "=412\n");
  pzMidend::Load();
  // The menu as it was made yesterday, after that day's deal: its row 5 showed the day's score.
  ShowMenu();
  menu_->_RowFiveDay = AddDays(today_, -1);
  menu_->_Menu->ChangeItem(5, "Today's deal: 412");
  Pass();
  EXPECT_EQ(menu_->_Menu->GetText(5), "Today's deal") << "the day has changed: its deal is to be played";
  Click(60, RowY(5));
  const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_Title, "Daily deal");
}

TEST_F(DailyScreenTest, TheResultScreenOffersPracticeByAClickOrReturn) {
  pzState::CurrentState = pzMidend::StartDaily();
  Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
  const std::string results = ReadBytes("daily.ini");
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Return" : "a click");
    pzState::CurrentState = std::make_shared<pzDailyState>()->Init({today_, -7});
    Pass();
    if (byKey) {
      hl::PressKey(KEY_RETURN);
      Pass();
    } else {
      Click(100, 377);
    }
    const auto practice = std::dynamic_pointer_cast<pzStandardGame>(pzState::CurrentState);
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->_Title, "Practice deal");
    EXPECT_EQ(practice->_Setup, DailySetup(today_));
    Play({Key(KEY_ESCAPE), Frame()});
  }
  EXPECT_EQ(ReadBytes("daily.ini"), results);
}

TEST_F(DailyScreenTest, CtrlVStartsTheGameOfTheCodeOnTheClipboard) {
  const TGameSetup setup{GameMode::Hotseat, 6, 4, 20, 1, 15000, 4242};
  hl::SetClipboard("  " + GameCode(setup) + "\n");
  hl::PressKey(KEY_V, MOD_CONTROL);
  Pass();
  const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_Setup, setup);
  EXPECT_EQ(game->_Title, "Code game");
  EXPECT_EQ(game->_timelimit, 15000);
  std::vector<int> pieces, expected;
  for (const Grid& piece : game->_NextGrid) pieces.push_back(PieceIndex(*piece));
  const auto reference = MakeGame(setup);
  for (const Grid& piece : reference->_NextGrid) expected.push_back(PieceIndex(*piece));
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(menu_->_Menu->IsEnabled(), 0);
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(pzBestScores::Get("Standard"), std::nullopt);

  // A Standard game from a code keeps no best score, and says "Code game" where the title shows.
  pzState::CurrentState = pzMidend::StartCode({GameMode::Standard, 5, 5, 35, -1, 25000, 1});
  while (std::dynamic_pointer_cast<pzGame>(pzState::CurrentState)->IsGameOver() == 0)
    Play({Right(5, 5), Frame()});
  Pass();
  EXPECT_TRUE(Drew("Code game Score of -238"));
  EXPECT_TRUE(Drew("Code: S3W49RJB22"));
  EXPECT_EQ(pzBestScores::Get("Standard"), std::nullopt);
  EXPECT_EQ(dir_.Read("config.ini").find("Scores"), std::string::npos);
}

TEST_F(DailyScreenTest, APastedTextThatIsNoCodeIsRefusedWithOneLineAndNothingStartsOrIsWritten) {
  // A letter that names no mode, with the check character that passes.
  std::string unknownMode;
  for (const char c : std::string("23456789ABCDEFGHJKMNPQRSTUVWXYZ")) {
    std::string why;
    ReadGameCode(std::string("A23456789") + c, why);
    if (why.find("mode") != std::string::npos) unknownMode = std::string("A23456789") + c;
  }
  const std::pair<std::string, std::string> cases[] = {
      {"", "There is no code on the clipboard."},
      {"S3W49RJB32", "That code is mistyped: its check character does not match."},
      {unknownMode, "That code is for a mode this game does not know."},
      {"S3W49RJB22S3W49RJB22S3W49RJB22", "That code is too long."},
      {"S3W4\x01RJB22", "That code is not plain text."},
      {"S3W4\xC3\xA9RJB2", "That code is not plain text."},
      {"a picture", "That code has a space in it."},
  };
  const auto before = Files();
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    hl::SetClipboard(text);
    hl::PressKey(KEY_V, MOD_CONTROL);
    Pass();
    EXPECT_EQ(pzState::CurrentState, menu_) << "nothing starts";
    EXPECT_EQ(menu_->_CodeRefusal, why);
    EXPECT_TRUE(Drew(why));
  }
  EXPECT_EQ(Files(), before) << "nothing is written";

  // Only on the main menu: on the settings menu Ctrl+V does nothing, not even later.
  hl::SetClipboard("S3W49RJB22");
  Click(60, RowY(4));
  hl::PressKey(KEY_V, MOD_CONTROL);
  Pass();
  hl::PressKey(KEY_ESCAPE);
  Pass();
  Pass();
  EXPECT_EQ(pzState::CurrentState, menu_);
  EXPECT_EQ(menu_->_Menu->IsEnabled(), 1);
}

}  // namespace
