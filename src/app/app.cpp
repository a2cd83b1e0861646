// Start-up in its fixed order, then the frame loop until the window is closed.
#include "app/app.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/window_place.h"
#include "menu/band.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "midend/move_recorder.h"
#include "midend/par_watch.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/game_code.h"
#include "play/screen_layout.h"
#include "records/kept_records.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "sound/sound_control.h"
#include "sound/sound_listener.h"
#include "state/state.h"
#include "store/store.h"
#include "textcolour/game_font.h"
#include "textcolour/palette.h"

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

// The game in play is kept once at the end: by the frame loop's end, or by a forced end (the display gone, or
// a close request that the display held up), whichever comes first.
std::atomic<bool> keeping{false};
std::atomic<bool> kept{false};

void KeepGameInPlay() {
  if (keeping.exchange(true)) return;
  pzMidend::Close();
  kept = true;
}

// A forced end, on whichever thread: the game in play is kept (or, when the frame loop's end is keeping it,
// that is waited for, a moment at most), then everything asked of the files is written.
void KeepAtForcedEnd() {
  KeepGameInPlay();
  for (int i = 0; i < 200 && !kept; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pzStore::Flush();
}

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
  pzMidend::Watch();
  // The look may have changed in this very pass (a settings click delivered inside Run).
  const TColour& background = LookPalette(pzSettings::Look).Background;
  SetClsColor(background.r, background.g, background.b);
  Cls();
  // The clear began the frame at the window's new size: the state is laid out for it before it draws.
  if (WindowResized()) FollowWindowSize();
  pzState::RenderCurrent();
  // A game shows the sound control for a moment after M, + or -.
  if (const auto* game = dynamic_cast<pzGame*>(pzState::CurrentState.get())) DrawSoundControlInGame(*game);
  Flip(-1);
  if (!pzState::CurrentState) pzState::CurrentState = makeMenu();
  pzWindowPlace::Track();
}

void RunLoop(const StateFactory& makeMenu) {
  // The sound device opens once the first frame is shown, on a thread of its own.
  bool shown = false;
  while (!AppTerminate()) {
    FramePass(makeMenu);
    if (!shown) pzSound::Start();
    shown = true;
  }
  pzWindowPlace::Track(true);
  // The window was closed (or a hangup or SIGTERM came) during play: the game is kept as it stands.
  KeepGameInPlay();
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
  OnForcedEnd(KeepAtForcedEnd);
  // Before anything is read or written: with nowhere to show the window there is nothing to play.
  if (!OpenDisplay()) {
    std::fprintf(stderr, "tessaly: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetFirstStart(FileKind("config.ini") == FILETYPE_NONE);
  pzSettings::Load();
  pzSound::LoadSetting();
  pzBestScores::Load();
  pzMidend::Load();
  pzRecords::Load();
  pzMidend::AddListener(pzParWatch::Instance());
  pzMidend::AddListener(pzMoveRecorder::Instance());
  const pzWindowPlace::TOpening window = pzWindowPlace::Opening();
  if (Graphics(window.width, window.height, 0, 60, window.flags) == 0) {
    std::fprintf(stderr, "tessaly: cannot open the game window: %s\n", GraphicsError().c_str());
    return 1;
  }
  SetMinimumWindowSize(window.minWidth, window.minHeight);
  pzWindowPlace::Opened();
  FollowWindowSize();
  // Every file is saved beside the frame loop from now on, so that no frame waits for the disk; before the
  // first frame, a first start's config.ini was made at once.
  pzStore::StartWriter();
  // Every game in play is heard; M and the volume keys work in every state.
  const auto listener = std::make_shared<pzSoundListener>();
  const auto keys = std::make_shared<int>(0);
  pzMidend::AddListener(listener);
  AddHook(EmitEventHook, SoundKeyHook, keys, 1);
  if (play) {
    pzState::CurrentState = pzMidend::StartCode(*play);
  } else {
    pzState::CurrentState = MakeMainMenu();
  }
  RunLoop(MakeMainMenu);
  RemoveHook(EmitEventHook, SoundKeyHook, keys);
  pzMidend::RemoveListener(listener);
  pzState::CurrentState.reset();
  pzWindowPlace::Closed();
  EndGraphics();
  // Everything asked of the files is written before the program ends.
  pzStore::StopWriter();
  return 0;
}

}  // namespace app
