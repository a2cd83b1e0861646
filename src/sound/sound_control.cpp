// The sound control: its place in the band above the main menu, its drawing, its presses and its keys.
#include "sound/sound_control.h"

#include "play/game.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "textcolour/palette.h"

namespace {

// Sizes at a height of 500, in pixels.
constexpr float kMargin = 10.0f;
constexpr float kSpeaker = 12.0f;
constexpr float kSpeakerGap = 5.0f;
constexpr float kStepW = 5.0f;
constexpr float kStepGap = 3.0f;
// The steps' bottom edge, and the lowest and highest step's height.
constexpr float kBaseline = 28.0f;
constexpr float kLowest = 4.0f;
constexpr float kStepRise = 2.0f;
// The band above the first menu row (the menus stand at 40).
constexpr float kBand = 40.0f;
// How long a game shows the control after the sound was changed, in milliseconds.
constexpr int32_t kShownInGame = 1500;

}  // namespace

TSoundControlArea SoundControlArea() {
  const TScreenLayout layout = TScreenLayout::Current();
  const float s = static_cast<float>(layout.height) / 500.0f;
  const float right = static_cast<float>(layout.x + pzGame::GetWidthForHeight(layout.height)) - kMargin * s;
  TSoundControlArea area;
  area.scale = s;
  area.stepW = kStepW * s;
  area.stepGap = kStepGap * s;
  area.stepX = right - pzSound::kMaxVolume * area.stepW - (pzSound::kMaxVolume - 1) * area.stepGap;
  area.speakerW = kSpeaker * s;
  area.speakerX = area.stepX - kSpeakerGap * s - area.speakerW;
  area.top = static_cast<float>(layout.y) + 4.0f * s;
  area.bottom = static_cast<float>(layout.y) + (kBand - 4.0f) * s;
  return area;
}

namespace {

// The control drawn with its right end at `right` and its steps' bottom edge at `base`, sized by `s`, at the
// alpha given: the speaker and the steps up to the volume in the look's text colour, the rest in its credits
// colour; all in the credits colour while muted.
void DrawControl(float right, float base, float s, float alpha) {
  const TPalette& palette = LookPalette(pzSettings::Look);
  const bool muted = pzSound::Muted != 0;
  const auto paint = [alpha](const TColour& colour) {
    SetAlpha(alpha);
    colour.Set();
  };
  const float stepW = kStepW * s;
  const float stepGap = kStepGap * s;
  const float stepX = right - pzSound::kMaxVolume * stepW - (pzSound::kMaxVolume - 1) * stepGap;
  const float speakerX = stepX - (kSpeakerGap + kSpeaker) * s;
  const float middle = base - 6.0f * s;
  // The speaker: a box and a cone widening to the right.
  paint(muted ? palette.Credits : palette.Text);
  DrawRect(speakerX, middle - 3.0f * s, 4.0f * s, 6.0f * s);
  for (int i = 0; i < 4; ++i) {
    const float half = (3.0f + 1.5f * static_cast<float>(i + 1)) * s;
    DrawRect(speakerX + (4.0f + 2.0f * static_cast<float>(i)) * s, middle - half, 2.0f * s, 2.0f * half);
  }
  for (int i = 0; i < pzSound::kMaxVolume; ++i) {
    paint(!muted && i < pzSound::Volume ? palette.Text : palette.Credits);
    const float h = (kLowest + kStepRise * static_cast<float>(i)) * s;
    DrawRect(stepX + static_cast<float>(i) * (stepW + stepGap), base - h, stepW, h);
  }
}

}  // namespace

void DrawSoundControl() {
  const TSoundControlArea a = SoundControlArea();
  const float alpha = GetAlpha();
  const float right = a.stepX + pzSound::kMaxVolume * a.stepW + (pzSound::kMaxVolume - 1) * a.stepGap;
  DrawControl(right, static_cast<float>(TScreenLayout::Current().y) + kBaseline * a.scale, a.scale, alpha);
  SetAlpha(alpha);
  LookPalette(pzSettings::Look).Text.Set();
}

void DrawSoundControlInGame(const pzGame& game) {
  if (!pzSound::ChangedWithin(kShownInGame)) return;
  const TScreenLayout layout = TScreenLayout::Current();
  // The game is laid out for its own height (the window's, side by side).
  const float s = static_cast<float>(game._h) / 500.0f;
  // Right of the time bar, in the header's top right corner, a little smaller than on the menu. Side by side
  // the header is the column that starts at the board's right edge.
  const TPlayLayout& play = game._Layout;
  const int32_t header = play.sideBySide ? play.board.x + play.board.size : 0;
  const float right =
      play.sideBySide
          ? static_cast<float>(game._xoffset + header + TPlayLayout::Scaled(325, game._h)) - 3.0f * s
          : static_cast<float>(layout.x + pzGame::GetWidthForHeight(layout.height)) - 3.0f * s;
  int r = 0;
  int g = 0;
  int b = 0;
  GetColor(r, g, b);
  float ox = 0.0f;
  float oy = 0.0f;
  GetOrigin(ox, oy);
  const float alpha = GetAlpha();
  SetOrigin(0.0f, 0.0f);
  const float top = play.sideBySide ? static_cast<float>(game._yoffset) : static_cast<float>(layout.y);
  DrawControl(right, top + 24.0f * s, 0.75f * s, 1.0f);
  SetOrigin(ox, oy);
  SetAlpha(alpha);
  SetColor(r, g, b);
}

bool PressSoundControl(int x, int y, int button) {
  const TSoundControlArea a = SoundControlArea();
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  const float right = a.stepX + pzSound::kMaxVolume * a.stepW + (pzSound::kMaxVolume - 1) * a.stepGap;
  if (py < a.top || py >= a.bottom || px < a.speakerX - a.stepGap || px >= right + a.stepGap) return false;
  if (button == MOUSE_RIGHT) {
    pzSound::StepVolume(-1);
  } else if (button == MOUSE_LEFT) {
    if (px < a.stepX - a.stepGap / 2.0f) {
      pzSound::ToggleMute();
    } else {
      const int step = static_cast<int>((px - a.stepX + a.stepGap / 2.0f) / (a.stepW + a.stepGap));
      pzSound::SetVolume(step + 1);
    }
  }
  return true;
}

std::shared_ptr<TEvent> SoundKeyHook(int /*hookId*/, std::shared_ptr<TEvent> data,
                                     const std::shared_ptr<void>& /*context*/) {
  if (!data || data->id != EVENT_KEYDOWN || (data->mods & (MOD_CONTROL | MOD_ALT | MOD_SYSTEM)) != 0)
    return data;
  switch (data->data) {
    case KEY_M:
      pzSound::ToggleMute();
      break;
    case KEY_PLUS:
    case KEY_EQUALS:
    case KEY_KEYPAD_PLUS:
      pzSound::StepVolume(1);
      break;
    case KEY_MINUS:
    case KEY_KEYPAD_MINUS:
      pzSound::StepVolume(-1);
      break;
    default:
      break;
  }
  return data;
}
