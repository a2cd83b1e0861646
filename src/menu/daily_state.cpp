// The result screen of today's deal: its lines made once from the daily results, its clicks and keys, its
// drawing in the menus' manner.
#include "menu/daily_state.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "midend/midend.h"
#include "play/game.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "textcolour/game_font.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

// The screen is laid out as the menus are, for the height the window shows: 500 pixels is scale 1. Tops of
// the lines at scale 1, from the layout's top.
float ScreenScale() { return static_cast<float>(TScreenLayout::Current().height) / 500.0f; }
constexpr float kLeft = 30.0f;
constexpr float kLineTops[] = {40, 75, 100, 125, 160, 185, 209, 233, 257, 281, 305, 329};
constexpr float kPracticeTop = 365.0f;
constexpr float kShareTop = 405.0f;
constexpr float kNoteTop = 432.0f;
// Where a click counts for the practice line and for the share line (with the note under it).
constexpr float kPracticeBottom = 398.0f;
constexpr float kShareBottom = 460.0f;

const std::string kPractice = "Play it again for practice";
const std::string kHowToCopy = "Ctrl+C, or a click on the line above, copies it.";
const std::string kCopied = "Copied to the clipboard.";
const std::string kNotCopied = "The clipboard could not take it.";

// The day as the last seven days list it: "Thu 12-17".
std::string ShortDay(const TDate& date) {
  // 1 January 1970 was a Thursday.
  static const char* const kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  const auto weekday = static_cast<size_t>(((DayNumber(date) % 7) + 7) % 7);
  return std::string(kWeekdays[weekday]) + " " + DateText(date).substr(5);
}

std::string Number(const std::optional<int32_t>& value) { return value ? std::to_string(*value) : "-"; }

}  // namespace

std::string ShareLine(const TDailyResult& result, std::optional<int32_t> par) {
  return "Tessaly daily deal " + DateText(result.date) + ": " + std::to_string(result.score) +
         (result.score == 1 ? " point" : " points") + (par ? " (par " + std::to_string(*par) + ")" : "");
}

std::shared_ptr<pzDailyState> pzDailyState::Init(const TDailyResult& result) {
  // The press that opened the screen (the click on row 5, or the one that left the game) is not taken here.
  FlushKeys();
  FlushMouse();
  _Result = result;
  const TDailyResults& results = pzMidend::Results();
  const TDate today = pzMidend::Today().value_or(result.date);
  _Lines[0] = "Daily deal " + DateText(result.date);
  _Lines[1] = "Score: " + std::to_string(result.score);
  _Lines[2] = "Best daily score: " + Number(results.Best());
  _Lines[3] = "Days in a row: " + std::to_string(results.Streak(today));
  _Lines[4] = "Last seven days:";
  const auto week = results.LastSeven(today);
  for (size_t i = 0; i < week.size(); ++i)
    _Lines[5 + i] = "  " + ShortDay(week[i].date) + ": " + Number(week[i].score);
  const std::optional<int32_t> par = results.ParOn(result.date);
  _Par = par ? "Par: " + std::to_string(*par) : std::string();
  _Share = ShareLine(result, par);
  _ShareNote = kHowToCopy;
  Resize();
  return shared_from_this();
}

int pzDailyState::Resize() {
  // Made again at the new size, so that the text is as sharp as the menus'.
  _Font = GameFontAt(static_cast<int>(22.0f * ScreenScale()));
  return 0;
}

int pzDailyState::CopyShareLine() {
  _ShareNote = SetClipboardText(_Share) ? kCopied : kNotCopied;
  return 0;
}

int pzDailyState::Run() {
  // Every key and button is asked every frame, so that no press carries over.
  const bool leave = KeyHit(KEY_ESCAPE) != 0;
  const bool copy = ControlKeyHit(KEY_C) != 0;
  const bool practiceKeys = KeyHit(KEY_RETURN) + KeyHit(KEY_SPACE) != 0;
  const bool click = MouseHit(MOUSE_LEFT) != 0;
  const float y = static_cast<float>(MouseY() - TScreenLayout::Current().y) / ScreenScale();
  const bool onPractice = click && y >= kPracticeTop && y < kPracticeBottom;
  const bool onShare = click && y >= kShareTop && y < kShareBottom;
  if (copy || onShare) CopyShareLine();
  if (pzState::CurrentState.get() != this) return 0;
  if (leave || (click && !onPractice && !onShare)) {
    pzState::CurrentState.reset();
  } else if (practiceKeys || onPractice) {
    pzState::CurrentState = pzMidend::StartPractice(_Result.date);
  }
  return 0;
}

int pzDailyState::Render() {
  const float scale = ScreenScale();
  const TScreenLayout layout = TScreenLayout::Current();
  SetImageFont(_Font);
  SetAlpha(1.0f);
  LookPalette(pzSettings::Look).Text.Set();
  SetScale(1.0f, 1.0f);
  // The screen in window pixels, from the layout's corner (a game before may have moved the origin).
  SetOrigin(static_cast<float>(layout.x), static_cast<float>(layout.y));
  for (size_t i = 0; i < _Lines.size(); ++i) DrawText(_Lines[i], kLeft * scale, kLineTops[i] * scale);
  DrawText(kPractice, kLeft * scale, kPracticeTop * scale);
  const int32_t width = pzGame::GetWidthForHeight(layout.height);
  // Par on the score's line, against the right margin (as wide as the left one), where nothing else is.
  if (!_Par.empty()) {
    DrawText(_Par, static_cast<float>(width) - kLeft * scale - static_cast<float>(TextWidth(_Par)),
             kLineTops[1] * scale);
  }
  // The share line and its note, centred, as large as the other lines: in a window wider than the laid-out
  // screen they may reach past its edges; where the window is too narrow for them, they are fitted into it.
  const auto middle = static_cast<float>(width / 2);
  const float centre = static_cast<float>(layout.x) + middle;
  const float half = std::min(centre, static_cast<float>(GraphicsWidth()) - centre);
  const int room = std::max(width - 20, static_cast<int>(2.0f * half - 20.0f * scale));
  DrawTextCentredWithin(_Share, middle, kShareTop * scale, room);
  DrawTextCentredWithin(_ShareNote, middle, kNoteTop * scale, room);
  SetOrigin(0.0f, 0.0f);
  return 0;
}
