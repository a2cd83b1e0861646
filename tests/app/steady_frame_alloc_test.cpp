// Every screen a player can sit on is drawn frame after frame without one C++ allocation once it is
// showing: the frame loop's steady state must not churn the heap. This program counts operator new.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "allocations.h"
#include "app/app.h"
#include "menu/daily_state.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

namespace hl = platform::headless;

std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }

// The C++ allocations made by `frames` passes of the frame loop, after a few passes to settle in.
uint64_t AllocationsOverFrames(int frames) {
  const auto pass = [] {
    AppTerminate();
    app::FramePass(MainMenu);
  };
  for (int i = 0; i < 5; ++i) pass();
  const uint64_t before = budget::CppAllocations();
  for (int i = 0; i < frames; ++i) pass();
  return budget::CppAllocations() - before;
}

std::shared_ptr<pzState> Game(GameMode mode, bool over, int32_t score = 0) {
  std::shared_ptr<pzGame> game = MakeGame(mode);
  game->_Score[0] = score;
  if (over) game->GameOver();
  return game;
}

TEST(SteadyFrame, NoScreenAllocatesOnceShowing) {
  struct Case {
    std::string screen;
    std::function<std::shared_ptr<pzState>()> make;
    int pointerX, pointerY;
    int settingsClickY = -1;  // where to click "Settings" first, for the settings menu
    int key = 0;              // a key pressed before, to show what it leaves on screen
    int mods = 0;             // the modifier keys held with it
  };
  const Case cases[] = {
      {"main menu, pointer on a row", MainMenu, 60, 52},
      {"settings menu, pointer on a row", MainMenu, 60, 52, 40 + 45 * 4 + 12},
      {"Standard game", [] { return Game(GameMode::Standard, false); }, 160, 150},
      {"Survival game", [] { return Game(GameMode::Survival, false); }, 160, 150},
      {"Custom game", [] { return Game(GameMode::Custom, false); }, 160, 150},
      {"Hotseat game", [] { return Game(GameMode::Hotseat, false); }, 160, 150},
      {"Custom game, the keyboard's cursor", [] { return Game(GameMode::Custom, false); }, 160, 150, -1,
       KEY_UP},
      {"settings menu, a row highlighted by key", MainMenu, 60, 52, 40 + 45 * 4 + 12, KEY_DOWN},
      {"Standard game over", [] { return Game(GameMode::Standard, true); }, 160, 150},
      {"Standard game over, the score line drawn smaller to fit",
       [] { return Game(GameMode::Standard, true, -231); }, 160, 150},
      {"Hotseat game over", [] { return Game(GameMode::Hotseat, true); }, 160, 150},
      {"main menu, a pasted code refused",
       [] {
         auto menu = std::make_shared<pzMenuState>()->Init();
         menu->_CodeRefusal = "That code is mistyped: its check character does not match.";
         return std::shared_ptr<pzState>(menu);
       },
       60, 52},
      {"the day's result screen, the share line copied",
       [] {
         return std::make_shared<pzDailyState>()->Init({{2026, 12, 17}, 412});
       },
       160, 200, -1, KEY_C, MOD_CONTROL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ScratchDir dir;
    hl::Start();
    hl::Recorder().SetRecording(false);  // the recorder's own copies are not the game's allocations
    pzSettings::Load();
    pzState::CurrentState = c.make();
    if (c.settingsClickY >= 0) {
      app::FramePass(MainMenu);  // the menu measures its rows in its font when first drawn
      hl::Click(MOUSE_LEFT, c.pointerX, c.settingsClickY);
    }
    hl::MoveMouse(c.pointerX, c.pointerY);
    if (c.key != 0) hl::PressKey(c.key, c.mods);
    EXPECT_EQ(AllocationsOverFrames(60), 0u);
    EXPECT_TRUE(pzState::CurrentState) << "the screen stayed for the whole run";
    pzState::CurrentState.reset();
  }
}

TEST(SteadyFrame, APausedGameAllocatesNothing) {
  for (const GameMode mode : {GameMode::Survival, GameMode::Hotseat}) {
    ScratchDir dir;
    hl::Start();
    hl::Recorder().SetRecording(false);
    pzSettings::Load();
    pzState::CurrentState = Game(mode, false);
    hl::PressKey(KEY_P);
    EXPECT_EQ(AllocationsOverFrames(60), 0u);
    const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->IsPaused(), 1);
    pzState::CurrentState.reset();
  }
}

}  // namespace
