// Start-up in its fixed order, then the frame loop until the window is closed.
#include "app/app.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/game_code.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "store/store.h"
#include "textcolour/game_font.h"

namespace app {
namespace {

constexpr const char* kTitle = "Tessaly";

// The state the slot is filled with: a fresh main menu, its menus built from the current settings, or the
// result screen of today's deal that just ended.
std::shared_ptr<pzState> MakeMainMenu() { return NextMenuState(); }

// The game a "--play CODE" command line asks for: none without one; false, with the line to tell, for a
// code that is not valid.
bool ReadCommandLine(int argc, const char* const* argv, std::optional<TGameSetup>& play, std::string& why) {
  if (argc < 2 || std::string_view(argv[1]) != "--play") return true;
  if (argc < 3) {
    why = "--play needs a game code, such as the one the game-over screen shows.";
    return false;
  }
  play = ReadGameCode(argv[2], why);
  return play.has_value();
}

}  // namespace

void RegisterResources() {
  const IncbinData font = EmbeddedFontData();
  RegisterIncbin(kGameFontName, font.data, font.size);
}

void FramePass(const StateFactory& makeMenu) {
  pzState::RunCurrent();
  pzMidend::Watch();
  Cls();
  pzState::RenderCurrent();
  Flip(-1);
  if (!pzState::CurrentState) pzState::CurrentState = makeMenu();
}

void RunLoop(const StateFactory& makeMenu) {
  while (!AppTerminate()) FramePass(makeMenu);
  // The window was closed (or a hangup or SIGTERM came) during play: the game is kept as it stands.
  pzMidend::Close();
}

int Main(int argc, const char* const* argv) {
  // First of all: a code that is refused leaves no trace, not even a first config.ini.
  std::optional<TGameSetup> play;
  if (std::string why; !ReadCommandLine(argc, argv, play, why)) {
    std::fprintf(stderr, "tessaly: %s\n", why.c_str());
    return 2;
  }
  RegisterResources();
  AppTitle(kTitle);
  // Before anything is read or written: with nowhere to show the window there is nothing to play.
  if (!OpenDisplay()) {
    std::fprintf(stderr, "tessaly: %s\n", GraphicsError().c_str());
    return 1;
  }
  // Every file is saved beside the frame loop from now on, so that no frame waits for the disk.
  pzStore::StartWriter();
  pzSettings::Load();
  pzBestScores::Load();
  pzMidend::Load();
  const int height = pzSettings::Height;
  if (Graphics(pzGame::GetWidthForHeight(height), height, 0, 60, 0) == 0) {
    std::fprintf(stderr, "tessaly: cannot open the game window: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetClsColor(255, 255, 255);
  if (play) {
    pzState::CurrentState = pzMidend::StartCode(*play);
  } else {
    pzState::CurrentState = MakeMainMenu();
  }
  RunLoop(MakeMainMenu);
  pzState::CurrentState.reset();
  EndGraphics();
  // Everything asked of the files is written before the program ends.
  pzStore::StopWriter();
  return 0;
}

}  // namespace app
