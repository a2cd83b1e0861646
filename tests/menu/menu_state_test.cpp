// The main menu and the settings menu driven through the headless platform: labels, saved file, game starts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"
#include "textcolour/palette.h"

namespace {

namespace hl = platform::headless;

// At the default height rows are 25 + 20 pixels high from y 40; this is the middle of row `row`.
int RowY(int row) { return 40 + 45 * row + 12; }

// Each test gets its own scratch directory and a menu state held twice: by `state_`, so that the
// test can look inside it, and by the slot `pzState::CurrentState`, which the frames run. SetUp
// and TearDown are also called by hand inside tests, to start the menu again with another
// config.ini in the same directory.
class MenuScreen : public ::testing::Test {
 protected:
  // The order matters: Load reads config.ini before Init builds the menus, whose labels show the
  // loaded values.
  void SetUp() override {
    hl::Start();
    pzSettings::Load();
    state_ = std::make_shared<pzMenuState>()->Init();
    pzState::CurrentState = state_;
    pzState::RenderCurrent();  // as the frame loop does: the hit test measures rows in the menu's font
  }
  void TearDown() override {
    pzState::CurrentState.reset();
    state_.reset();
    pzSettings::Look = 0;  // the look outlives Load's file: later tests expect Classic
  }

  // Presses a button over a row of whichever menu is shown and lets one frame handle it.
  void Press(int button, int row) {
    // x 60 lies within the rows, which start at x 30. Row 4 gives y 40 + 180 + 12 = 232. The frame
    // is drawn after the click is handled, so that the next press is measured against the menu
    // shown by then.
    hl::Click(button, 60, RowY(row));
    pzState::RunCurrent();
    pzState::RenderCurrent();
  }
  // Row 4 is "Settings" on the main menu only; with the settings menu shown the same press would
  // step "Grid height".
  void OpenSettings() { Press(MOUSE_LEFT, 4); }
  // Presses keys and lets one frame handle them.
  void Keys(std::initializer_list<int> keys) {
    // The keys are queued together and handled in order by a single frame, so a list such as Down,
    // Down, Return moves two rows and then chooses.
    for (const int key : keys) hl::PressKey(key);
    pzState::RunCurrent();
    pzState::RenderCurrent();
  }
  // Highlights row `row` of a freshly shown menu (nothing highlighted yet) with Down, passing no empty row.
  void KeyToRow(int row) {
    // The first Down highlights row 0, so row 4 takes five presses, each in a frame of its own.
    for (int i = 0; i <= row; ++i) Keys({KEY_DOWN});
  }
  // Reads the settings menu whether or not it is the one shown.
  std::string Label(int row) const { return state_->_Settings->GetText(row); }
  std::string Config() const { return dir_.Read("config.ini"); }

  ScratchDir dir_;
  std::shared_ptr<pzMenuState> state_;
};

// Runs each case from a fresh start. The steps begin at the defaults: fade time 20 moves by 4, the
// counts by 1. Glass has two values and starts On, so either direction turns it Off, and the third
// button does too. The looks go round: a step down from Classic gives Dark. The seed rows expect
// no change in the file, because the seed is not saved.
TEST_F(MenuScreen, EverySettingsRowStepsUpOnLeftDownOnRightAndNotOnOtherButtons) {
  struct Case {
    int row;
    int button;
    std::string label;
    std::string line;  // expected in config.ini afterwards, empty when the file must not change
  };
  const std::vector<Case> cases = {
      {0, MOUSE_LEFT, "Glass: Off", "Glass=0"},
      {0, MOUSE_RIGHT, "Glass: Off", "Glass=0"},
      {0, MOUSE_OTHER, "Glass: Off", "Glass=0"},
      {1, MOUSE_LEFT, "Fade time: 24", "FadeDuration=24.0000000"},
      {1, MOUSE_RIGHT, "Fade time: 16", "FadeDuration=16.0000000"},
      {1, MOUSE_OTHER, "Fade time: 20", ""},
      {2, MOUSE_LEFT, "Pieces: 36", "Moves=36"},
      {2, MOUSE_RIGHT, "Pieces: 34", "Moves=34"},
      {2, MOUSE_OTHER, "Pieces: 35", ""},
      {3, MOUSE_LEFT, "Grid width: 6", "Width=6"},
      {3, MOUSE_RIGHT, "Grid width: 4", "Width=4"},
      {4, MOUSE_LEFT, "Grid height: 6", "Height=6"},
      {4, MOUSE_RIGHT, "Grid height: 4", "Height=4"},
      {5, MOUSE_LEFT, "Skips: 4", "Skips=4"},
      {5, MOUSE_RIGHT, "Skips: 2", "Skips=2"},
      {5, MOUSE_OTHER, "Skips: 3", ""},
      {6, MOUSE_LEFT, "Random Seed: 1", ""},
      {6, MOUSE_RIGHT, "Random Seed: Random", ""},
      {7, MOUSE_LEFT, "Look: Colour-safe", "Look=Colour-safe"},
      {7, MOUSE_RIGHT, "Look: Dark", "Look=Dark"},
      {7, MOUSE_OTHER, "Look: Classic", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " button " + std::to_string(c.button));
    // The restart needs this order: the old state goes, the file left by the previous case is
    // removed, and SetUp then loads the defaults. Without the removal, the second "Pieces" case
    // would start from 36 instead of 35.
    TearDown();
    std::filesystem::remove(dir_.Path() / "config.ini");
    SetUp();
    // Taken after SetUp, so that the comparison below sees just what the press did to the file.
    const std::string before = Config();
    OpenSettings();
    Press(c.button, c.row);
    EXPECT_EQ(Label(c.row), c.label);
    if (c.line.empty()) {
      EXPECT_EQ(Config(), before);
    } else {
      // The line breaks on both sides make this a match of a whole line: "Moves=36" is not found
      // in "Moves=360", nor behind a longer key name.
      EXPECT_NE(Config().find("\r\n" + c.line + "\r\n"), std::string::npos) << Config();
    }
  }
}

// The direction is the reverse of the mouse's: there the left button steps up, here the right
// arrow does. Return and Space step up like the right arrow.
TEST_F(MenuScreen, EverySettingsRowStepsUpOnRightAndDownOnLeftByKeys) {
  struct Case {
    int row;
    int key;
    std::string label;
    std::string line;  // expected in config.ini afterwards, empty when the file must not change
  };
  const std::vector<Case> cases = {
      {0, KEY_RIGHT, "Glass: Off", "Glass=0"},
      {0, KEY_LEFT, "Glass: Off", "Glass=0"},
      {0, KEY_RETURN, "Glass: Off", "Glass=0"},
      {1, KEY_RIGHT, "Fade time: 24", "FadeDuration=24.0000000"},
      {1, KEY_LEFT, "Fade time: 16", "FadeDuration=16.0000000"},
      {2, KEY_RIGHT, "Pieces: 36", "Moves=36"},
      {2, KEY_LEFT, "Pieces: 34", "Moves=34"},
      {2, KEY_SPACE, "Pieces: 36", "Moves=36"},
      {3, KEY_RIGHT, "Grid width: 6", "Width=6"},
      {3, KEY_LEFT, "Grid width: 4", "Width=4"},
      {4, KEY_RIGHT, "Grid height: 6", "Height=6"},
      {4, KEY_LEFT, "Grid height: 4", "Height=4"},
      {5, KEY_RIGHT, "Skips: 4", "Skips=4"},
      {5, KEY_LEFT, "Skips: 2", "Skips=2"},
      {6, KEY_RIGHT, "Random Seed: 1", ""},
      {6, KEY_LEFT, "Random Seed: Random", ""},
      {7, KEY_RIGHT, "Look: Colour-safe", "Look=Colour-safe"},
      {7, KEY_LEFT, "Look: Dark", "Look=Dark"},
      {7, KEY_RETURN, "Look: Colour-safe", "Look=Colour-safe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " key " + std::to_string(c.key));
    TearDown();
    std::filesystem::remove(dir_.Path() / "config.ini");
    SetUp();
    const std::string before = Config();
    KeyToRow(4);
    Keys({KEY_RETURN});  // "Settings"
    // Stops here if the settings menu is not shown, since the keys below would then move through
    // the main menu and could start a game.
    ASSERT_EQ(state_->_Settings->IsEnabled(), 1);
    // The settings menu opens by key with nothing highlighted, so the count starts again from its
    // top row.
    KeyToRow(c.row);
    Keys({c.key});
    EXPECT_EQ(Label(c.row), c.label);
    if (c.line.empty()) {
      EXPECT_EQ(Config(), before);
    } else {
      EXPECT_NE(Config().find("\r\n" + c.line + "\r\n"), std::string::npos) << Config();
    }
  }
}

TEST_F(MenuScreen, KeysOnTheRowsThatAreNoSetting) {
  KeyToRow(4);
  Keys({KEY_SPACE});
  const std::string before = Config();
  // With nothing highlighted yet, Up goes to the last row, index 8 of the nine.
  Keys({KEY_UP});  // "Return to main menu", the last row
  EXPECT_EQ(state_->_Settings->_HoverItem, 8);
  Keys({KEY_RIGHT, KEY_LEFT});  // not a setting: nothing to step
  EXPECT_EQ(state_->_Settings->IsEnabled(), 1);
  Keys({KEY_RETURN});
  EXPECT_EQ(state_->_Menu->IsEnabled(), 1);
  EXPECT_EQ(state_->_Settings->IsEnabled(), 0);
  EXPECT_EQ(state_->_Menu->_HoverItem, 4) << "the main menu keeps the row it was left by";
  EXPECT_EQ(Config(), before);

  Keys({KEY_RIGHT, KEY_LEFT});  // the main menu has nothing to step either
  EXPECT_EQ(pzState::CurrentState, state_);
  // The highlight is still on row 4, so two Downs reach row 6.
  Keys({KEY_DOWN, KEY_DOWN, KEY_RETURN});  // past today's deal to "Exit"
  EXPECT_TRUE(hl::ProgramEnded());
}

// Up from no highlight starts at the last row, so four presses pass rows 6, 5 and 4 and stop on
// row 3, and the key under test chooses it within the same frame.
TEST_F(MenuScreen, ReturnOrSpaceOnAGameRowStartsItsModeAndTheKeyIsNotTakenAsAPlacement) {
  for (const int key : {KEY_RETURN, KEY_SPACE}) {
    SCOPED_TRACE(key);
    pzState::CurrentState = state_ = std::make_shared<pzMenuState>()->Init();
    pzState::RenderCurrent();
    Keys({KEY_UP, KEY_UP, KEY_UP, KEY_UP, key});  // "Exit", "Today's deal", "Settings", "Hotseat"
    const auto game = std::dynamic_pointer_cast<pzHotseatGame>(pzState::CurrentState);
    ASSERT_TRUE(game);
    // The game's first frame of its own. If the key that chose the row were still waiting, the
    // game would take it as a placement and the move counter would not be 0.
    pzState::RunCurrent();
    EXPECT_EQ(game->_movecounter, 0);
    EXPECT_EQ(state_->_Menu->IsEnabled(), 0);
  }
}

TEST_F(MenuScreen, SettingsStopAtTheirLimits) {
  OpenSettings();
  // The setter changes the value behind the menu's back; the press then steps from it and renews
  // the label. The least finite count is 3: one step down goes straight to unlimited, and one step
  // up comes back to 3.
  pzSettings::SetMoves(3);
  Press(MOUSE_RIGHT, 2);
  EXPECT_EQ(Label(2), "Pieces: Infinate");
  Press(MOUSE_RIGHT, 2);
  EXPECT_EQ(Label(2), "Pieces: Infinate");
  Press(MOUSE_LEFT, 2);
  EXPECT_EQ(Label(2), "Pieces: 3");

  // Skips differ from pieces in that 0 is a real value, with unlimited one step below it.
  pzSettings::SetSkips(0);
  Press(MOUSE_RIGHT, 5);
  EXPECT_EQ(Label(5), "Skips: Infinate");
  Press(MOUSE_RIGHT, 5);
  EXPECT_EQ(Label(5), "Skips: Infinate");
  Press(MOUSE_LEFT, 5);
  EXPECT_EQ(Label(5), "Skips: 0");

  pzSettings::SetGameWidth(3);
  Press(MOUSE_RIGHT, 3);
  EXPECT_EQ(Label(3), "Grid width: 3");

  // The step down leaves the value in memory at 0, so the file can change only if the press saves
  // regardless. The number is written ten characters long, 0.00000000 here and 24.0000000 above,
  // so the count of decimals depends on its size.
  pzSettings::FadeTime = 0;  // in memory only: the file still says 20
  Press(MOUSE_RIGHT, 1);
  EXPECT_EQ(Label(1), "Fade time: 0");
  EXPECT_NE(Config().find("\r\nFadeDuration=0.00000000\r\n"), std::string::npos) << "a step to 0 still saves";

  const std::string before = Config();
  // Seed 0 is the one shown as "Random" and is the lowest; two steps up from it give 2.
  Press(MOUSE_RIGHT, 6);
  EXPECT_EQ(Label(6), "Random Seed: Random");
  EXPECT_EQ(pzSettings::Seed, 0);
  Press(MOUSE_LEFT, 6);
  Press(MOUSE_LEFT, 6);
  EXPECT_EQ(Label(6), "Random Seed: 2");
  EXPECT_EQ(Config(), before) << "the seed is never saved";
}

TEST_F(MenuScreen, StepsUpFromTheLargestValueStayThere) {
  // A hand-edited file can hold the largest int; a step up from it must not wrap round to "Infinate".
  TearDown();
  // Written between TearDown and SetUp because SetUp is where the file is loaded.
  dir_.Write("config.ini", "[Game]\r\nSkips=2147483647\r\n\r\n");
  SetUp();
  OpenSettings();
  Press(MOUSE_LEFT, 5);
  EXPECT_EQ(Label(5), "Skips: 2147483647");
  EXPECT_EQ(pzSettings::Skips, 2147483647);
  Press(MOUSE_RIGHT, 5);
  EXPECT_EQ(Label(5), "Skips: 2147483646");

  pzSettings::SetSeed(2147483647);
  Press(MOUSE_LEFT, 6);
  EXPECT_EQ(Label(6), "Random Seed: 2147483647");
}

TEST_F(MenuScreen, MovesStoredAsUnlimitedShowFromTheStart) {
  TearDown();
  dir_.Write("config.ini", "[Game]\r\nMoves=-1\r\n\r\n");
  SetUp();
  // The label is read without opening the settings menu: Init has already built it from the loaded
  // -1, with no step needed to renew it.
  EXPECT_EQ(Label(2), "Pieces: Infinate");
}

// Width 7 and 40 moves differ from the defaults, which shows who reads them: Custom and Hotseat
// do, while Standard and Survival keep width 5 and their own turns. Hotseat counts the turns of
// both players, 2 x 40 = 80.
TEST_F(MenuScreen, EachGameRowStartsItsModeWithItsLimits) {
  struct Case {
    int row;
    std::string title;
    bool hotseat;
    int players, skipLimit, turns, width;
  };
  pzSettings::SetGameWidth(7);
  pzSettings::SetMoves(40);
  const std::vector<Case> cases = {
      {0, "Standard game", false, 1, -1, 35, 5},
      {1, "Survival game", false, 1, 0, -1, 5},
      {2, "Custom game", false, 1, 3, 40, 7},
      {3, "Hotseat game", true, 2, 3, 80, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The game started by the previous case is in the slot, so each case puts a new menu there,
    // and draws it before the press measures its rows.
    pzState::CurrentState = state_ = std::make_shared<pzMenuState>()->Init();
    pzState::RenderCurrent();
    Press(MOUSE_LEFT, c.row);
    const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
    ASSERT_TRUE(game);
    EXPECT_EQ(std::dynamic_pointer_cast<pzHotseatGame>(game) != nullptr, c.hotseat);
    EXPECT_EQ(std::dynamic_pointer_cast<pzStandardGame>(game) != nullptr, !c.hotseat);
    EXPECT_EQ(game->_Title, c.title);
    EXPECT_EQ(game->_Players, c.players);
    EXPECT_EQ(game->_SkipLimit, c.skipLimit);
    EXPECT_EQ(game->_turnsleft, c.turns);
    EXPECT_EQ(game->_MainGrid->GetWidth(), c.width);
    EXPECT_EQ(state_->_Menu->IsEnabled(), 0);
    EXPECT_EQ(state_->_Settings->IsEnabled(), 0);
  }
}

TEST_F(MenuScreen, RightClicksDoNothingOnTheMainMenu) {
  for (int row = 0; row < 7; ++row) Press(MOUSE_RIGHT, row);
  EXPECT_EQ(pzState::CurrentState, state_);
  EXPECT_EQ(state_->_Menu->IsEnabled(), 1);
  EXPECT_FALSE(hl::ProgramEnded());
}

TEST_F(MenuScreen, TheClickThatSwitchesMenusDoesNotPressTheNewMenu) {
  // If the same click also reached the settings menu, the height would step from 5 to 6.
  OpenSettings();  // row 4 of the settings menu, "Grid height", lies under the pointer
  EXPECT_EQ(state_->_Settings->IsEnabled(), 1);
  EXPECT_EQ(Label(4), "Grid height: 5");
  EXPECT_EQ(pzSettings::GameHeight, 5);
  Press(MOUSE_LEFT, 8);  // "Return to main menu"
  EXPECT_EQ(state_->_Menu->IsEnabled(), 1);
  EXPECT_EQ(state_->_Settings->IsEnabled(), 0);
}

TEST_F(MenuScreen, EscapeLeavesTheSettingsMenuThenEndsTheProgram) {
  OpenSettings();
  hl::PressKey(KEY_ESCAPE);
  pzState::RunCurrent();
  EXPECT_EQ(state_->_Menu->IsEnabled(), 1);
  EXPECT_FALSE(hl::ProgramEnded());
  hl::PressKey(KEY_ESCAPE);
  pzState::RunCurrent();
  EXPECT_TRUE(hl::ProgramEnded());
}

// The seed is not in the file, so it can reach the new menu only through pzSettings in memory,
// from which Init builds the labels; nothing loads the file again in between.
TEST_F(MenuScreen, AfterAGameTheNewMenuShowsTheSettingsChangedBeforeItSeedIncluded) {
  OpenSettings();
  Press(MOUSE_LEFT, 6);
  Press(MOUSE_LEFT, 6);  // "Random Seed: 2"
  Press(MOUSE_LEFT, 2);  // "Pieces: 36"
  Press(MOUSE_LEFT, 8);
  Press(MOUSE_LEFT, 2);  // a Custom game
  ASSERT_TRUE(std::dynamic_pointer_cast<pzGame>(pzState::CurrentState));
  hl::PressKey(KEY_ESCAPE);
  // One pass is enough for Escape to end the game and for the slot to get the menu this function
  // makes.
  app::FramePass([] { return std::make_shared<pzMenuState>()->Init(); });
  const auto menu = std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState);
  ASSERT_TRUE(menu);
  // `state_` still owns the old menu, so its address cannot have been used again and the
  // comparison is a real one.
  ASSERT_NE(menu, state_);
  EXPECT_EQ(menu->_Menu->IsEnabled(), 1);
  EXPECT_EQ(menu->_Settings->GetText(6), "Random Seed: 2");
  EXPECT_EQ(menu->_Settings->GetText(2), "Pieces: 36");
}

TEST_F(MenuScreen, ExitEndsTheProgram) {
  Press(MOUSE_LEFT, 6);
  EXPECT_TRUE(hl::ProgramEnded());
}

TEST_F(MenuScreen, AMenuStateThatLeftTheSlotIsFreedAndNotBeforeItsCallbackReturns) {
  const std::weak_ptr<pzMenuState> watch = state_;
  // Leaves the slot as the owner. Starting the game overwrites the slot from inside the menu's own
  // callback, so the state must be kept alive until that returns and freed after it. A callback
  // holding a shared pointer to its own state would form a cycle, and `watch` would not expire.
  state_.reset();
  Press(MOUSE_LEFT, 0);  // the callback replaces the state while it runs
  EXPECT_TRUE(std::dynamic_pointer_cast<pzGame>(pzState::CurrentState));
  EXPECT_TRUE(watch.expired()) << "something still owns the old menu state";
}

TEST_F(MenuScreen, DrawsTheShownMenuAndTwoCreditLinesAtHalfScale) {
  // Drops what SetUp's frame recorded, which would otherwise be counted twice.
  hl::Recorder().Reset();
  pzState::RenderCurrent();
  std::vector<platform::DrawCommand> texts;
  for (const auto& c : hl::Recorder().Commands()) {
    // The band above the menu draws its own buttons (the records screen's tests look at them).
    if (c.kind == platform::DrawCommand::Kind::Text && c.y >= 40) texts.push_back(c);
  }
  // The indexes below reach 8, so a wrong count has to stop the test here.
  ASSERT_EQ(texts.size(), 9u);  // seven rows and two credit lines
  EXPECT_EQ(texts[0].text, "Single-player Standard");
  EXPECT_EQ((std::vector<float>{texts[0].x, texts[0].y}), (std::vector<float>{30, 40}));
  EXPECT_EQ(texts[6].y, 40 + 6 * 45);
  EXPECT_EQ(texts[6].r, 0);
  const auto& credit1 = texts[7];
  const auto& credit2 = texts[8];
  EXPECT_EQ((std::vector<float>{credit1.x, credit1.y, credit1.w}), (std::vector<float>{10, 462, 0.5f}));
  EXPECT_EQ((std::vector<float>{credit2.x, credit2.y, credit2.h}), (std::vector<float>{10, 478, 0.5f}));
  EXPECT_EQ((std::vector<int>{credit1.r, credit1.g, credit1.b}), (std::vector<int>{200, 200, 200}));
  EXPECT_NE(credit1.text.find("Open Font License"), std::string::npos);
  // A search from the back limited to position 0 asks whether the text starts with three spaces.
  EXPECT_EQ(credit2.text.rfind("   ", 0), 0u);
  // TextWidth measures in the font set at the moment, so the menu's own font is set first. The
  // width is halved because the lines are drawn at half scale, starting at x 10.
  SetImageFont(state_->_Font);
  for (const auto& credit : {credit1, credit2}) {
    EXPECT_LE(10 + TextWidth(credit.text) / 2, GraphicsWidth()) << "runs past the window: " << credit.text;
  }
}

TEST_F(MenuScreen, TheLookChosenColoursTheScreenAtOnceAndTheGamesStartedAfter) {
  OpenSettings();
  Press(MOUSE_RIGHT, 7);  // back from Classic: Dark
  ASSERT_EQ(Label(7), "Look: Dark");
  const TPalette& dark = LookPalette(kLookDark);
  hl::Recorder().Reset();
  app::FramePass([] { return std::make_shared<pzMenuState>()->Init(); });
  const auto& commands = hl::Recorder().Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].kind, platform::DrawCommand::Kind::Clear);
  EXPECT_EQ((std::vector<int>{commands[0].r, commands[0].g, commands[0].b}),
            (std::vector<int>{dark.Background.r, dark.Background.g, dark.Background.b}));
  std::vector<platform::DrawCommand> texts;
  for (const auto& c : commands) {
    if (c.kind == platform::DrawCommand::Kind::Text && c.y >= 40) texts.push_back(c);
  }
  // Below the band: nine rows, the hovered one with its lighter copy, and two credit lines.
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[0].text, "Glass: On");
  EXPECT_EQ(texts[7].text, "Look: Dark");
  // An ordinary row and the hovered one, row 7, where the press left the pointer. The lighter copy
  // comes after its row in the list, so up to 7 the index is still the row number.
  for (const size_t row : {0u, 7u}) {
    EXPECT_EQ((std::vector<int>{texts[row].r, texts[row].g, texts[row].b}),
              (std::vector<int>{dark.Text.r, dark.Text.g, dark.Text.b}));
  }
  EXPECT_EQ((std::vector<int>{texts.back().r, texts.back().g, texts.back().b}),
            (std::vector<int>{dark.Credits.r, dark.Credits.g, dark.Credits.b}));

  Press(MOUSE_LEFT, 8);
  Press(MOUSE_LEFT, 2);  // a Custom game
  const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->_MainGrid->_colEmpty->ToInt(), dark.Empty.ToInt());
  EXPECT_EQ(game->_NextGrid[0]->_colFilled->ToInt(), dark.Filled.ToInt());
  // Checked before it is dereferenced, as the pointer may be empty.
  ASSERT_TRUE(game->_MainGrid->_colMark);
  EXPECT_EQ(game->_MainGrid->_colMark->ToInt(), dark.Mark.ToInt());
}

}  // namespace
