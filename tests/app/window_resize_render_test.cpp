// A window the player resizes: the menu and a game drawn as a start at that height draws them, centred, and
// input that lands where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "play/replay.h"
#include "play/screen_layout.h"
#include "state/state.h"

namespace {

namespace hl = platform::headless;
using platform::DrawCommand;

std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }

// One pass of the loop as the program runs it, recording what it draws.
std::vector<DrawCommand> Frame() {
  AppTerminate();
  hl::Recorder().Reset();
  app::FramePass(MainMenu);
  return hl::Recorder().Commands();
}

// A command as the test compares it: moved back by the layout's corner; a clip of the whole window stands
// for any window's.
struct Drawn {
  DrawCommand::Kind kind;
  float x, y, w, h;
  int r, g, b;
  float alpha;
  int blend;
  int clipX, clipY, clipW, clipH;
  std::string text;
  int fontSize;
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << static_cast<int>(d.kind) << " (" << d.x << ", " << d.y << ", " << d.w << ", " << d.h
               << ") rgb " << d.r << "," << d.g << "," << d.b << " a " << d.alpha << " clip (" << d.clipX
               << ", " << d.clipY << ", " << d.clipW << ", " << d.clipH << ") \"" << d.text << "\" "
               << d.fontSize;
  }
};

// The commands, but for the time bar (red), whose height follows the clock from frame to frame.
std::vector<Drawn> AsDrawn(const std::vector<DrawCommand>& commands, int dx, int dy, int width, int height) {
  std::vector<Drawn> drawn;
  for (const DrawCommand& c : commands) {
    if (c.kind == DrawCommand::Kind::Rect && c.r == 255 && c.g == 0 && c.b == 0) continue;
    // A clear fills the window, whatever its size or the clip.
    const bool whole = c.kind == DrawCommand::Kind::Clear ||
                       (c.clip.x == 0 && c.clip.y == 0 && c.clip.w == width && c.clip.h == height);
    // Moved by whole pixels, a fraction of a position keeps all but its last bits.
    const auto back = [&](float v, int d) {
      return c.kind == DrawCommand::Kind::Clear ? 0.0f
                                                : std::round((v - static_cast<float>(d)) * 1000.0f) / 1000.0f;
    };
    drawn.push_back({c.kind, back(c.x, dx), back(c.y, dy), c.w, c.h, c.r, c.g, c.b, c.alpha, c.blend,
                     whole ? -1 : c.clip.x - dx, whole ? -1 : c.clip.y - dy, whole ? -1 : c.clip.w,
                     whole ? -1 : c.clip.h, c.text, c.fontSize});
  }
  return drawn;
}

// Where two drawings part: the first command that differs, or that only one of them has.
std::string FirstDifference(const std::vector<Drawn>& now, const std::vector<Drawn>& then) {
  for (size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
    if (i < now.size() && i < then.size() && now[i] == then[i]) continue;
    std::ostringstream out;
    out << "command " << i << ": now ";
    if (i < now.size())
      out << now[i];
    else
      out << "(none)";
    out << ", then ";
    if (i < then.size())
      out << then[i];
    else
      out << "(none)";
    return out.str();
  }
  return "";
}

struct Size {
  int width, height;
  TScreenLayout layout;  // what the window is laid out as
};
const Size kSizes[] = {
    {400, 600, {600, 0, 0}},    // exactly the window of a start at 600
    {700, 600, {600, 150, 0}},  // wider, but not enough to gain from side by side: centred in white
    {300, 600, {466, 0, 67}},   // narrower: the tallest layout that fits, centred
    {700, 1000, {1000, 0, 0}},
};

// The settings of a fresh config.ini (glass on, so that cells clip), without a file.
void StartAt(int width, int height, int heightSetting) {
  replay::StartHeadless(500);
  pzSettings::Glass = 1;
  pzSettings::Seed = 7;
  hl::Start(width, height);
  pzSettings::Height = heightSetting;
  TScreenLayout::Forget();
  app::FollowWindowSize();
}

// A Custom game in play in the default window, one frame drawn.
std::shared_ptr<pzGame> GameInTheDefaultWindow() {
  StartAt(325, 500, 500);
  const auto game = MakeGame(GameMode::Custom);
  pzState::CurrentState = game;
  Frame();
  return game;
}

class WindowResize : public ::testing::Test {
 protected:
  void TearDown() override {
    pzState::CurrentState.reset();
    TScreenLayout::Forget();
  }
};

TEST_F(WindowResize, LaysOutTheMenuAndAGameAsAStartAtThatHeightCentred) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const int h = size.layout.height;
    // What a start with "Height" h draws: the menu, then a Custom game's first frames.
    StartAt(pzGame::GetWidthForHeight(h), h, h);
    pzState::CurrentState = MainMenu();
    const auto menuThen = AsDrawn(Frame(), 0, 0, GraphicsWidth(), GraphicsHeight());
    pzState::CurrentState = MakeGame(GameMode::Custom);
    const auto gameThen = AsDrawn(Frame(), 0, 0, GraphicsWidth(), GraphicsHeight());

    // The default window, resized by the player.
    StartAt(325, 500, 500);
    pzState::CurrentState = MainMenu();
    Frame();
    hl::ResizeWindow(size.width, size.height);
    const auto menuNow = Frame();
    ASSERT_EQ(GraphicsWidth(), size.width);
    EXPECT_EQ(TScreenLayout::Current(), size.layout);
    EXPECT_EQ(
        FirstDifference(AsDrawn(menuNow, size.layout.x, size.layout.y, size.width, size.height), menuThen),
        "");

    // A game started in the resized window, and one that was in play when the window changed.
    pzState::CurrentState = MakeGame(GameMode::Custom);
    EXPECT_EQ(
        FirstDifference(AsDrawn(Frame(), size.layout.x, size.layout.y, size.width, size.height), gameThen),
        "");
    hl::ResizeWindow(325, 500);
    Frame();
    pzState::CurrentState = MakeGame(GameMode::Custom);
    Frame();
    hl::ResizeWindow(size.width, size.height);
    EXPECT_EQ(
        FirstDifference(AsDrawn(Frame(), size.layout.x, size.layout.y, size.width, size.height), gameThen),
        "")
        << "the game in play, drawn anew";
  }
}

TEST_F(WindowResize, AClickLandsOnTheCellDrawnUnderThePointerAndTheGameGoesOn) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const auto game = GameInTheDefaultWindow();
    const int32_t deadline = game->_deadline;
    const int32_t turns = game->_turnsleft;
    hl::ResizeWindow(size.width, size.height);
    Frame();
    EXPECT_EQ(game->_deadline, deadline) << "the move timer goes on";
    EXPECT_EQ(game->_turnsleft, turns);

    // The middle cell, where the window draws it now: every piece fills its box's middle.
    const replay::Point cell = replay::Cell(*game, 2, 2);
    hl::Click(MOUSE_LEFT, cell.x + size.layout.x, cell.y + size.layout.y);
    Frame();
    EXPECT_EQ(game->_MainGrid->GetGrid(2, 2), 1);
    EXPECT_EQ(game->_turnsleft, turns - 1);
  }
}

TEST_F(WindowResize, AWideWindowPlaysTheGameSideBySideAndTakesInputWhereItIsDrawn) {
  struct Wide {
    int width, height, laidOut;
  };
  // As high as the window allows, or as the width does for the board and the column beside it.
  for (const Wide size : {Wide{1920, 1080, 1080}, Wide{1280, 800, 782}, Wide{800, 600, 491}}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const auto game = GameInTheDefaultWindow();
    const int32_t deadline = game->_deadline;
    hl::ResizeWindow(size.width, size.height);
    const auto commands = Frame();
    EXPECT_EQ(game->_deadline, deadline) << "the move timer goes on";
    const TPlayLayout& l = game->_Layout;
    ASSERT_TRUE(l.sideBySide);
    EXPECT_EQ(l.board.size, size.laidOut - 20);
    EXPECT_EQ(l.textSize, 22 * size.laidOut / 500);
    // The column stands right of the board; everything drawn lies inside the window, text at the layout's
    // size.
    for (const TPlayBox& piece : l.pieces) EXPECT_GE(piece.x, l.board.x + l.board.size);
    for (const DrawCommand& c : commands) {
      // Glass highlights reach past their cells and are clipped to them: what shows is the clip's.
      if (c.kind != DrawCommand::Kind::Text && c.kind != DrawCommand::Kind::Rect) continue;
      const float width = c.kind == DrawCommand::Kind::Text ? static_cast<float>(TextWidth(c.text)) : c.w;
      EXPECT_GE(c.x, 0.0f) << c.text;
      EXPECT_GE(c.y, 0.0f) << c.text;
      EXPECT_LE(c.x + width, static_cast<float>(size.width)) << c.text;
      EXPECT_LE(c.y + c.h, static_cast<float>(size.height)) << c.text;
      if (c.kind == DrawCommand::Kind::Text) {
        EXPECT_EQ(c.fontSize, l.textSize) << c.text;
      }
    }

    // The pointer on each corner cell aims there; the arrows then move the keyboard cursor as ever.
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 4}, std::pair{4, 4}}) {
      const replay::Point cell = replay::Cell(*game, column, row);
      hl::MoveMouse(cell.x + game->_xoffset, cell.y + game->_yoffset);
      Frame();
      EXPECT_EQ((std::vector<int>{game->_tx, game->_ty}), (std::vector<int>{column, row}));
    }
    hl::PressKey(KEY_LEFT);
    Frame();
    EXPECT_EQ((std::vector<int>{game->_tx, game->_ty}), (std::vector<int>{1, 2}));

    // A click on the middle cell places there; back in the default window the next lands as well.
    const int32_t turns = game->_turnsleft;
    replay::Point cell = replay::Cell(*game, 2, 2);
    hl::Click(MOUSE_LEFT, cell.x + game->_xoffset, cell.y + game->_yoffset);
    Frame();
    EXPECT_EQ(game->_MainGrid->GetGrid(2, 2), 1);
    EXPECT_EQ(game->_turnsleft, turns - 1);
    hl::ResizeWindow(325, 500);
    Frame();
    EXPECT_FALSE(game->_Layout.sideBySide);
    EXPECT_EQ(game->_Layout.textSize, 22);
    cell = replay::Cell(*game, 0, 0);
    hl::Click(MOUSE_RIGHT, cell.x, cell.y);
    Frame();
    EXPECT_EQ(game->_turnsleft, turns - 2);
  }
}

TEST_F(WindowResize, APausedGameStaysPausedAndTheMenuTakesClicksWhereItIsDrawn) {
  StartAt(325, 500, 500);
  const auto game = MakeGame(GameMode::Custom);
  pzState::CurrentState = game;
  Frame();
  hl::PressKey(KEY_P);
  Frame();
  ASSERT_NE(game->IsPaused(), 0);
  hl::ResizeWindow(800, 600);
  Frame();
  EXPECT_NE(game->IsPaused(), 0);

  // The main menu in the 800 x 600 window: scale 1.2, 200 pixels in; "Settings" is row 4 of 53 pixels.
  const auto menu = std::make_shared<pzMenuState>()->Init();
  pzState::CurrentState = menu;
  Frame();
  hl::Click(MOUSE_LEFT, 200 + 40, 48 + 4 * 53 + 10);
  Frame();
  EXPECT_NE(menu->_Settings->IsEnabled(), 0);
}

}  // namespace
