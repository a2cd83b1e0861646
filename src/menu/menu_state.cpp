// The main menu and the settings menu: building them, reacting to presses, drawing the screen.
#include "menu/menu_state.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "menu/band.h"
#include "menu/daily_state.h"
#include "menu/menu.h"
#include "menu/replay_state.h"
#include "midend/midend.h"
#include "play/game_code.h"
#include "play/modes.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "sound/sound_control.h"
#include "textcolour/game_font.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

// The rows after the modes' own (rows 0 to 3, from the table of modes).
constexpr std::array<const char*, 3> kMainRowsAfterModes = {"Settings", "", "Exit"};
enum MainRow { kStandard = 0, kSurvival = 1, kCustom = 2, kHotseat = 3, kSettingsRow = 4, kExit = 6 };
// The row between Settings and Exit: a game kept from an earlier run when there is one, else today's deal.
constexpr int kContinue = 5;
// The settings menu: a row for each setting the table shows, in its order, then the row back to the main
// menu.
constexpr int kReturn = static_cast<int>(std::count_if(std::begin(kSettings), std::end(kSettings),
                                                       [](const TSetting& s) { return s.label != nullptr; }));
constexpr int kSettingsRows = kReturn + 1;

// Made once: building them every frame would allocate in the menu's steady frame.
const std::string kCreditFont = "Comfortaa by Johan Aakerlund, Open Font License";
const std::string kCreditGame = "   Tessaly by the Tessaly developers";

// Room a menu row leaves after it, at scale 1, to the laid-out screen's right edge.
constexpr float kRowMargin = 5.0f;

// The menus, their spacing and their font grow with the height laid out for; 500 pixels is scale 1.
float ScreenScale() { return static_cast<float>(TScreenLayout::Current().height) / 500.0f; }

// The setting shown on settings row `row`; null for the rows that are no setting.
const TSetting* ShownSetting(int row) {
  int shown = 0;
  for (const TSetting& setting : kSettings) {
    if (setting.label != nullptr && shown++ == row) return &setting;
  }
  return nullptr;
}

// Presses on the sound control, while the main menu (the menu given as context) is shown.
std::shared_ptr<TEvent> SoundControlHook(int /*hookId*/, std::shared_ptr<TEvent> data,
                                         const std::shared_ptr<void>& context) {
  const auto* menu = static_cast<const pzMenu*>(context.get());
  if (data && data->id == EVENT_MOUSEDOWN && menu != nullptr && menu->IsEnabled() != 0)
    PressSoundControl(data->x, data->y, data->data);
  return data;
}

// Opens the day's result screen, or starts today's deal, as row 5 offers it when nothing is kept.
std::shared_ptr<pzState> TodaysDeal() {
  const auto today = pzMidend::Today();
  if (!today) return nullptr;
  if (const auto score = pzMidend::Results().ScoreOn(*today))
    return std::make_shared<pzDailyState>()->Init({*today, *score});
  return pzMidend::StartDaily();
}

}  // namespace

std::shared_ptr<pzState> NextMenuState() {
  if (const auto result = pzMidend::TakeDailyResult()) return std::make_shared<pzDailyState>()->Init(*result);
  return std::make_shared<pzMenuState>()->Init();
}

std::string DayRowLabel() {
  if (const std::string& kept = pzMidend::OfferedTitle(); !kept.empty()) return "Continue " + kept;
  const auto today = pzMidend::Today();
  if (!today) return "";
  if (const auto score = pzMidend::Results().ScoreOn(*today))
    return "Today's deal: " + std::to_string(*score);
  return "Today's deal";
}

std::string SettingsLabel(int index) {
  if (const TSetting* setting = ShownSetting(index)) return pzSettings::Label(*setting);
  return index == kReturn ? "Return to main menu" : "";
}

pzMenuState::~pzMenuState() { Leave(); }

std::shared_ptr<pzMenuState> pzMenuState::Init() {
  const auto self = shared_from_this();
  const auto context = std::static_pointer_cast<void>(self);

  _Menu = std::make_shared<pzMenu>();
  _Menu->Initialise(GameMenuCallback, context);
  for (const TModeRules& mode : kModes) _Menu->AddItem(mode.menuLabel);
  for (const char* row : kMainRowsAfterModes) _Menu->AddItem(row);
  _RowFiveDay = pzMidend::Today();
  _Menu->ChangeItem(kContinue, DayRowLabel());
  AddHook(EmitEventHook, SoundControlHook, _Menu);

  _Settings = std::make_shared<pzMenu>();
  _Settings->SetCallback(GameMenuCallback);
  _Settings->SetContext(context);
  for (int i = 0; i < kSettingsRows; ++i) _Settings->AddItem(SettingsLabel(i));
  Resize();
  return self;
}

int pzMenuState::Resize() {
  const TScreenLayout layout = TScreenLayout::Current();
  const float scale = ScreenScale();
  for (const auto& menu : {_Menu, _Settings}) {
    if (!menu) continue;
    menu->SetPosition(static_cast<float>(layout.x) + 30.0f * scale,
                      static_cast<float>(layout.y) + 40.0f * scale);
    menu->SetSpacing(static_cast<int>(20.0f * scale));
    // The rows end, their shadow copy included, a margin short of the laid-out screen's right edge.
    menu->SetRoom(pzGame::GetWidthForHeight(layout.height) - static_cast<int>((30.0f + kRowMargin) * scale));
  }
  // Made again at the new size, so that the text is as sharp as at a start at this height.
  _Font = GameFontAt(static_cast<int>(22.0f * scale));
  return 0;
}

int pzMenuState::Run() {
  if (KeyHit(KEY_ESCAPE) != 0) {
    if (_Settings && _Settings->IsEnabled() != 0) {
      _Settings->Disable();
      _Menu->Enable();
    } else {
      EndProgram();
    }
  }
  if (const auto today = pzMidend::Today(); today != _RowFiveDay && _Menu) {
    _RowFiveDay = today;
    _Menu->ChangeItem(kContinue, DayRowLabel());
  }
  // Asked every frame, so that a press made on the settings menu does not paste later.
  if (ControlKeyHit(KEY_V) != 0 && _Menu && _Menu->IsEnabled() != 0) PlayClipboardCode();
  // W watches the game that ended last in this run again, A the par game of the deal searched last; a
  // replay refused says why where a refused code does.
  const bool watchLast = KeyHit('w') != 0;
  const bool watchPar = KeyHit('a') != 0;
  if ((watchLast || watchPar) && _Menu && _Menu->IsEnabled() != 0) {
    std::string why;
    if (auto replay = watchLast ? WatchLastGame(why) : WatchParGame(why)) {
      _CodeRefusal.clear();
      pzState::CurrentState = std::move(replay);
      Leave();
    } else {
      _CodeRefusal = why;
    }
  }
  // The band above the menus: the records and the rules.
  if (pzState::CurrentState.get() == this)
    RunBand(shared_from_this(), _Menu->IsEnabled() != 0 ? _Menu : _Settings);
  return 0;
}

int pzMenuState::PlayClipboardCode() {
  const std::string text = GetClipboardText();
  std::string why = "There is no code on the clipboard.";
  const auto setup = text.empty() ? std::nullopt : ReadGameCode(text, why);
  if (!setup) {
    _CodeRefusal = why;
    return 0;
  }
  _CodeRefusal.clear();
  pzState::CurrentState = pzMidend::StartCode(*setup);
  Leave();
  return 0;
}

int pzMenuState::MenuClicked(int index, const std::string& /*text*/, int button,
                             const std::shared_ptr<pzMenu>& menu) {
  if (menu && menu == _Menu) {
    if (button != MOUSE_LEFT) return 0;
    switch (index) {
      case kStandard:
      case kSurvival:
      case kCustom:
      case kHotseat:
        pzSound::Play(GameSound::kMenu);
        pzState::CurrentState = pzMidend::Start(kModes[static_cast<size_t>(index)].mode);
        Leave();
        break;
      case kContinue: {
        // The kept game first; without one, today's deal.
        std::shared_ptr<pzState> next = pzMidend::Continue();
        if (!next) next = TodaysDeal();
        if (next) {
          pzSound::Play(GameSound::kMenu);
          pzState::CurrentState = std::move(next);
          Leave();
        }
        break;
      }
      case kSettingsRow:
        pzSound::Play(GameSound::kMenu);
        _Menu->Disable();
        _Settings->Enable();
        break;
      case kExit:
        EndProgram();
        break;
      default:
        break;
    }
  } else if (menu && menu == _Settings) {
    if (index == kReturn) {
      if (button == MOUSE_LEFT) {
        pzSound::Play(GameSound::kMenu);
        _Settings->Disable();
        _Menu->Enable();
      }
      return 0;
    }
    const TSetting* setting = ShownSetting(index);
    if (!setting) return 0;
    // Left (or the Right key) steps up, right (or the Left key) down; a switch toggles on any button.
    int direction = 0;
    if (button == MOUSE_LEFT || button == MENU_KEY_RIGHT) direction = 1;
    if (button == MOUSE_RIGHT || button == MENU_KEY_LEFT) direction = -1;
    // A tap when the press steps the setting.
    if (direction != 0 || setting->form == TSettingForm::kSwitch) pzSound::Play(GameSound::kMenu);
    pzSettings::Step(*setting, direction);
    _Settings->ChangeItem(index, SettingsLabel(index));
  }
  return 0;
}

int pzMenuState::Leave() {
  if (_Menu) RemoveHook(EmitEventHook, SoundControlHook, _Menu);
  if (_Menu) _Menu->Disable();
  if (_Settings) _Settings->Disable();
  return 0;
}

int pzMenuState::Render() {
  const TPalette& palette = LookPalette(pzSettings::Look);
  const TScreenLayout layout = TScreenLayout::Current();
  SetImageFont(_Font);
  palette.Text.Set();
  SetScale(1.0f, 1.0f);
  SetOrigin(0.0f, 0.0f);  // the menus stand in window pixels (a game before may have moved the origin)
  if (_Menu && _Menu->IsEnabled() != 0) _Menu->Render();
  if (_Menu && _Menu->IsEnabled() != 0) DrawSoundControl();
  if (_Settings && _Settings->IsEnabled() != 0) _Settings->Render();
  // Under the main menu's last row, fitted into the laid-out screen.
  if (!_CodeRefusal.empty() && _Menu && _Menu->IsEnabled() != 0) {
    const float scale = ScreenScale();
    const int32_t width = pzGame::GetWidthForHeight(layout.height);
    DrawTextCentredWithin(_CodeRefusal, static_cast<float>(layout.x + width / 2),
                          static_cast<float>(layout.y) + 365.0f * scale, width - 20);
  }
  palette.Credits.Set();
  SetScale(0.5f, 0.5f);
  // The credit lines are drawn at half the menu font, which grows with the layout: their places grow with it,
  // so that they keep their gap and stay in the window (at 500 pixels, 38 and 22 above the bottom).
  const auto scaled = [&layout](int32_t v) { return TPlayLayout::Scaled(v, layout.height); };
  const auto left = static_cast<float>(layout.x + scaled(10));
  DrawText(kCreditFont, left, static_cast<float>(layout.y + layout.height - scaled(38)));
  DrawText(kCreditGame, left, static_cast<float>(layout.y + layout.height - scaled(22)));
  SetScale(1.0f, 1.0f);
  RenderBand();
  return 0;
}

int GameMenuCallback(int index, const std::string& text, int button, const std::shared_ptr<pzMenu>& menu,
                     const std::shared_ptr<void>& context) {
  if (!context) return 0;  // the owner is gone: the press has nobody to go to
  static_cast<pzMenuState*>(context.get())->MenuClicked(index, text, button, menu);
  return 0;
}
