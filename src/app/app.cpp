// Start-up in its fixed order, then the frame loop until the window is closed.
#include "app/app.h"

#include <cstdio>

#include "app/state.h"
#include "platform/font.h"
#include "platform/platform.h"

namespace app {
namespace {

constexpr const char* kTitle = "Tessaly";
constexpr const char* kFontName = "ARLRDBD.TTF";

// Until the settings and the main menu exist the window has the default height and the slot stays empty.
// This is where they plug in: the height comes from the settings, the width from the game's layout.
constexpr int kDefaultHeight = 500;
int WindowHeight() { return kDefaultHeight; }
int WindowWidthForHeight(int height) { return height - height / 4 - 50; }
std::shared_ptr<pzState> MakeMainMenu() { return nullptr; }

}  // namespace

void RegisterResources() {
  const IncbinData font = EmbeddedFontData();
  RegisterIncbin(kFontName, font.data, font.size);
}

void FramePass(const StateFactory& makeMenu) {
  pzState::RunCurrent();
  Cls();
  pzState::RenderCurrent();
  Flip(-1);
  if (!pzState::CurrentState) pzState::CurrentState = makeMenu();
}

void RunLoop(const StateFactory& makeMenu) {
  while (!AppTerminate()) FramePass(makeMenu);
}

int Main() {
  RegisterResources();
  AppTitle(kTitle);
  const int height = WindowHeight();
  if (Graphics(WindowWidthForHeight(height), height, 0, 60, 0) == 0) {
    std::fprintf(stderr, "tessaly: cannot open the game window: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetClsColor(255, 255, 255);
  pzState::CurrentState = MakeMainMenu();
  RunLoop(MakeMainMenu);
  pzState::CurrentState.reset();
  EndGraphics();
  return 0;
}

}  // namespace app
