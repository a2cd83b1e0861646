// Start-up in its fixed order, then the frame loop until the window is closed.
#include "app/app.h"

#include <cstdio>

#include "app/window_place.h"
#include "menu/menu_state.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/kept_game.h"
#include "play/screen_layout.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "textcolour/game_font.h"

namespace app {
namespace {

constexpr const char* kTitle = "Tessaly";

// A fresh main menu, its menus built from the current settings.
std::shared_ptr<pzState> MakeMainMenu() { return std::make_shared<pzMenuState>()->Init(); }

}  // namespace

void RegisterResources() {
  const IncbinData font = EmbeddedFontData();
  RegisterIncbin(kGameFontName, font.data, font.size);
}

void FollowWindowSize() {
  TScreenLayout::SetCurrent(pzGame::GetLayoutForWindow(GraphicsWidth(), GraphicsHeight()));
  if (const auto state = pzState::CurrentState) state->Resize();
}

void FramePass(const StateFactory& makeMenu) {
  pzState::RunCurrent();
  Cls();
  // The clear began the frame at the window's new size: the state is laid out for it before it draws.
  if (WindowResized()) FollowWindowSize();
  pzState::RenderCurrent();
  Flip(-1);
  if (!pzState::CurrentState) pzState::CurrentState = makeMenu();
  pzWindowPlace::Track();
}

void RunLoop(const StateFactory& makeMenu) {
  while (!AppTerminate()) FramePass(makeMenu);
  pzWindowPlace::Track(true);
  // The window was closed (or a hangup or SIGTERM came) during play: the game is kept as it stands.
  if (const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState)) pzKeptGame::Save(*game);
}

int Main() {
  // Forked first, while the program is one thread: saving a move must never hold up a frame.
  pzKeptGame::StartHelper();
  RegisterResources();
  AppTitle(kTitle);
  // Before anything is read or written: with nowhere to show the window there is nothing to play.
  if (!OpenDisplay()) {
    std::fprintf(stderr, "tessaly: %s\n", GraphicsError().c_str());
    return 1;
  }
  pzSettings::Load();
  pzBestScores::Load();
  pzKeptGame::Load();
  const pzWindowPlace::TOpening window = pzWindowPlace::Opening();
  if (Graphics(window.width, window.height, 0, 60, window.flags) == 0) {
    std::fprintf(stderr, "tessaly: cannot open the game window: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetMinimumWindowSize(window.minWidth, window.minHeight);
  pzWindowPlace::Opened();
  FollowWindowSize();
  SetClsColor(255, 255, 255);
  pzState::CurrentState = MakeMainMenu();
  RunLoop(MakeMainMenu);
  pzState::CurrentState.reset();
  pzWindowPlace::Closed();
  EndGraphics();
  return 0;
}

}  // namespace app
