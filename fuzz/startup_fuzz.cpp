// libFuzzer target: any bytes as config.ini, through the program's whole start-up on the headless platform,
// up to the first frame of the main menu and of the settings menu. Bytes after a marker ("\0game.ini\0")
// are game.ini, the kept game; without the marker there is none. Bytes after a second marker
// ("\0daily.ini\0") are daily.ini, the daily results; without it there are none. Bytes after a third marker
// ("\0records.ini\0", after the others) are records.ini, the records; without it there are none.
//
// Start-up runs in the order of app::Main: the font registered, the title set, the settings loaded, the
// window opened at the size they give, the clear colour set, a main menu made, then one pass of the frame
// loop. Checked for every input, besides the sanitizers' own checks:
// - the window has the size the clamped Height gives (width Height - Height / 4 - 50);
// - the window a [Window] section asks for fits the screen, whatever it holds;
// - the first frame clears the window to the background of the look the file names (white but in Dark)
//   and draws every main menu row;
// - the settings menu's first frame draws every row with the stored value's label;
// - config.ini is byte for byte what it was: reading the settings never rewrites the file;
// - so is game.ini; the main menu's row 5 offers the kept game, which then continues paused with the board
//   hidden, resumes, and plays a few frames; or, without one, today's deal;
// - so is daily.ini; results that do not read whole and valid are never shown (row 5 reads "Today's deal"
//   without a score), and a day's score that is shown opens its result screen from row 5;
// - so is records.ini; records that do not read whole and valid are never shown (only the best scores of
//   config.ini stand on the records page then), and the records page draws each of its pages, a game's par
//   beside it when one is kept, and writes the file only for a par it searched and found meanwhile.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/window_place.h"
#include "ini/ini.h"
#include "menu/daily_state.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "menu/records_state.h"
#include "midend/midend.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "play/daily.h"
#include "play/game.h"
#include "records/kept_records.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "textcolour/palette.h"

namespace {

namespace hl = platform::headless;
using Kind = platform::DrawCommand::Kind;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "startup_fuzz: property broken: %s\n", what);
  std::abort();
}

// A private working directory on a memory file system when there is one, removed when the fuzzer exits.
void EnterScratchDir() {
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "tessaly-startup-fuzz-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
  dir = pattern;
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
}

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }

// Whether the last frame drew this text.
bool Drew(const std::string& text) {
  for (const auto& c : hl::Recorder().Commands()) {
    if (c.kind == Kind::Text && c.text == text) return true;
  }
  return false;
}

// The games kept whose deal's par is kept too.
size_t GamesWithPar(const TRecords& records) {
  size_t count = 0;
  for (int t = 0; t < kRecordTables; ++t) {
    for (const TRecordEntry& entry : records.Table(static_cast<RecordTable>(t)).Entries()) {
      if (records.ParOf(entry.code) != nullptr) ++count;
    }
  }
  return count;
}

// Start-up as app::Main does it, with the headless window system in place of SDL's.
void StartUp() {
  pzState::CurrentState.reset();
  pzSettings::Load();
  pzBestScores::Load();
  pzMidend::Load();
  pzRecords::Load();
  const int height = pzSettings::Height;
  hl::Start(pzGame::GetWidthForHeight(height), height);
  app::RegisterResources();
  AppTitle("Tessaly");
  SetClsColor(255, 255, 255);
  pzState::CurrentState = MainMenu();
}

void FirstFrame() {
  hl::Recorder().Reset();
  Check(!AppTerminate(), "nothing asks to close");
  app::FramePass(MainMenu);
}

// The bytes of `input` after the marker "\0name\0" become the file `name` (none without the marker) and are
// cut from it; gives the file as it is now.
std::string SplitOffFile(std::string& input, const std::string& name) {
  const std::string marker = std::string(1, '\0') + name + std::string(1, '\0');
  const size_t at = input.find(marker);
  std::filesystem::remove(name);
  if (at != std::string::npos) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << input.substr(at + marker.size());
    input.resize(at);
  }
  return ReadBytes(name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDir();
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::string records = SplitOffFile(input, "records.ini");
  const std::string daily = SplitOffFile(input, "daily.ini");
  const std::string kept = SplitOffFile(input, "game.ini");
  const std::string& bytes = input;
  std::ofstream("config.ini", std::ios::binary | std::ios::trunc) << bytes;

  StartUp();
  const int height = pzSettings::Height;
  Check(height >= 200 && height <= 4000, "Height in range");
  Check(GraphicsHeight() == height && GraphicsWidth() == height - height / 4 - 50, "window size from Height");

  FirstFrame();
  const auto menu = std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState);
  Check(menu != nullptr && menu->_Menu && menu->_Settings, "the main menu is the current state");
  const auto& first = hl::Recorder().Commands();
  const TColour& background = LookPalette(pzSettings::Look).Background;
  Check(!first.empty() && first.front().kind == Kind::Clear && first.front().r == background.r &&
            first.front().g == background.g && first.front().b == background.b,
        "the frame starts cleared to the look's background");
  for (int row = 0; row < static_cast<int>(menu->_Menu->_Items.size()); ++row) {
    const std::string text = menu->_Menu->GetText(row);
    Check(text.empty() || Drew(text), "every main menu row is drawn");
  }

  // The settings screen: the rows show what was read from the file.
  menu->_Menu->Disable();
  menu->_Settings->Enable();
  FirstFrame();
  for (int row = 0; row < static_cast<int>(menu->_Settings->_Items.size()); ++row) {
    Check(menu->_Settings->GetText(row) == SettingsLabel(row), "settings rows show the stored values");
    Check(SettingsLabel(row).empty() || Drew(SettingsLabel(row)), "every settings row is drawn");
  }

  // The window kept in the file, planned for a 1280 x 1024 screen at twice the density.
  const auto windowValue = [](const char* key) {
    return pzSettings::ini->GetSectionValue(pzWindowPlace::kSection, key);
  };
  std::string complaint;
  const pzWindowPlace::TOpening opening =
      pzWindowPlace::Plan(windowValue(pzWindowPlace::kWidth), windowValue(pzWindowPlace::kHeight),
                          windowValue(pzWindowPlace::kMaximised), windowValue(pzWindowPlace::kFullscreen),
                          height, {2.0f, 1280, 1024}, complaint);
  Check(opening.width >= 1 && opening.width <= 1280 && opening.height >= 1 && opening.height <= 1024,
        "the window fits the screen");
  Check(complaint.find('\n') == std::string::npos, "a complaint is one line");

  Check(ReadBytes("config.ini") == bytes, "start-up leaves config.ini untouched");
  Check(ReadBytes("game.ini") == kept, "start-up leaves game.ini untouched");
  Check(ReadBytes("daily.ini") == daily, "start-up leaves daily.ini untouched");
  Check(ReadBytes("records.ini") == records, "start-up leaves records.ini untouched");

  // The records: only from a file that reads whole and valid; each page drawn, nothing written.
  if (const auto today = pzMidend::Today(); today && std::filesystem::exists("records.ini")) {
    const auto document = TLumoIni::Create("records.ini");
    document->Load();
    std::string why;
    if (!TRecords::FromDocument(*document, *today, why)) {
      for (const RecordTable table : {RecordTable::kStandard, RecordTable::kSurvival}) {
        for (const TRecordEntry& entry : pzRecords::Current().Table(table).Entries())
          Check(entry.number == 0, "records that are not valid are never shown");
      }
    }
  }
  const size_t parsBefore = GamesWithPar(pzRecords::Current());
  const auto page = std::make_shared<pzRecordsState>()->Init({menu, menu->_Settings});
  pzState::CurrentState = page;
  for (int i = 0; i < kRecordTables; ++i) {
    FirstFrame();
    Check(Drew(page->_Page.title), "the records page draws its title");
    for (const auto& row : page->_Page.best) {
      Check(Drew(row.score), "the records page draws its ten best");
      Check(row.par.empty() || Drew(row.par), "the records page draws the par beside a game");
    }
    page->Step(1);
  }
  // The page searches the pars its games lack, in the background: one found by now is written.
  Check(ReadBytes("records.ini") == records || GamesWithPar(pzRecords::Current()) > parsBefore,
        "the records page leaves records.ini untouched but for a par it found");
  // Its thread ended before the next input (or the fuzzer's exit), which it would outlive otherwise.
  pzRecords::StopFindingPars();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pzRecords::FindingPars() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  Check(!pzRecords::FindingPars(), "a par search asked to stop ends");
  pzState::CurrentState = menu;

  // Row 5: the kept game first; otherwise today's deal, with the day's score only from valid results.
  const std::string& title = pzMidend::OfferedTitle();
  const std::string row5 = menu->_Menu->GetText(5);
  const auto today = pzMidend::Today();
  std::optional<TDailyResults> valid;
  if (today && std::filesystem::exists("daily.ini")) {
    const auto document = TLumoIni::Create("daily.ini");
    document->Load();
    std::string why;
    valid = TDailyResults::FromDocument(*document, *today, why);
  }
  if (!title.empty()) {
    Check(row5 == "Continue " + title, "row 5 offers the kept game");
  } else if (today) {
    Check(row5.rfind("Today's deal", 0) == 0, "row 5 offers today's deal without a kept game");
    if (std::filesystem::exists("daily.ini") && !valid)
      Check(row5 == "Today's deal", "results that are not valid are never shown");
    if (valid && valid->ScoreOn(*today))
      Check(row5 == "Today's deal: " + std::to_string(*valid->ScoreOn(*today)),
            "row 5 shows the day's score");
  }
  if (title.empty() && row5.rfind("Today's deal: ", 0) == 0) {
    // The day's result screen, from row 5: shown, and nothing written.
    menu->_Settings->Disable();
    menu->_Menu->Enable();
    menu->MenuClicked(5, row5, MOUSE_LEFT, menu->_Menu);
    const auto screen = std::dynamic_pointer_cast<pzDailyState>(pzState::CurrentState);
    Check(screen != nullptr, "row 5 opens the day's result screen");
    FirstFrame();
    Check(Drew(screen->_Share), "the result screen shows the share line");
    Check(ReadBytes("daily.ini") == daily, "the result screen leaves daily.ini untouched");
  }
  if (!title.empty()) {
    menu->_Settings->Disable();
    menu->_Menu->Enable();
    menu->MenuClicked(5, menu->_Menu->GetText(5), MOUSE_LEFT, menu->_Menu);
    const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
    Check(game != nullptr && game->IsPaused() != 0, "the kept game continues paused");
    FirstFrame();
    Check(Drew("Paused"), "a paused game says so");
    hl::PressKey(KEY_P);
    hl::Click(MOUSE_LEFT, GraphicsWidth() / 2, GraphicsHeight() / 2);
    for (int frame = 0; frame < 3; ++frame) FirstFrame();
  }
  pzState::CurrentState.reset();
  return 0;
}
