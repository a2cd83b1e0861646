// The result screen of today's deal: its lines made once from the daily results, its clicks and keys, its
// drawing in the menus' manner.
#include "menu/daily_state.h"

#include <cstdint>
#include <optional>
#include <string>

#include "midend/midend.h"
#include "play/game.h"
#include "settings/settings.h"
#include "textcolour/game_font.h"
#include "textcolour/text.h"

namespace {

// The screen grows with the window as the menus do: 500 pixels is scale 1. Tops of the lines at scale 1.
float ScreenScale() { return static_cast<float>(pzSettings::Height) / 500.0f; }
constexpr float kLeft = 30.0f;
constexpr float kLineTops[] = {40, 75, 100, 125, 160, 185, 209, 233, 257, 281, 305, 329};
constexpr float kPracticeTop = 365.0f;
constexpr float kShareTop = 405.0f;
constexpr float kNoteTop = 432.0f;
// Where a click counts for the practice line and for the share line (with the note under it).
constexpr float kPracticeBottom = 398.0f;
constexpr float kShareBottom = 460.0f;

const std::string kPractice = "Play it again for practice";
const std::string kHowToCopy = "Ctrl+C or a click here copies it.";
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

std::string ShareLine(const TDailyResult& result) {
  return "Tessaly daily deal " + DateText(result.date) + ": " + std::to_string(result.score) +
         (result.score == 1 ? " point" : " points");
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
  _Share = ShareLine(result);
  _ShareNote = kHowToCopy;
  _Font = LoadImageFont(kGameFontLocator, static_cast<int>(22.0f * ScreenScale()), 4);
  return shared_from_this();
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
  const float y = static_cast<float>(MouseY()) / ScreenScale();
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
  SetImageFont(_Font);
  SetColor(0, 0, 0);
  SetAlpha(1.0f);
  SetScale(1.0f, 1.0f);
  for (size_t i = 0; i < _Lines.size(); ++i) DrawText(_Lines[i], kLeft * scale, kLineTops[i] * scale);
  DrawText(kPractice, kLeft * scale, kPracticeTop * scale);
  // The share line and its note, centred and fitted into the window.
  const auto middle = static_cast<float>(GraphicsWidth() / 2);
  const int room = GraphicsWidth() - 20;
  DrawTextCentredWithin(_Share, middle, kShareTop * scale, room);
  DrawTextCentredWithin(_ShareNote, middle, kNoteTop * scale, room);
  return 0;
}
