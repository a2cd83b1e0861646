// The buttons, the small font and the way back shared by the band and the screens it opens.
#include "menu/screen_parts.h"

#include <algorithm>
#include <vector>

#include "menu/menu.h"
#include "play/game.h"
#include "play/screen_layout.h"
#include "state/state.h"
#include "textcolour/game_font.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

// Draws the buttons and title that the paged screens share, and turns a frame's keys and clicks
// into a page step or a return to the menu. Sizes follow LayoutScale. A label is measured and
// drawn in whatever font is selected, so a screen selects its font before it makes its buttons and
// keeps it until they are drawn. Buttons are in window pixels, which lets the same rectangles
// serve drawing and mouse hits.
TButton ButtonFor(const std::string& label, float x, float y, float padding, float height) {
  return {x, y, static_cast<float>(TextWidth(label)) + 2.0f * padding, height};
}

void DrawButton(const TButton& button, const std::string& label, const TPalette& palette) {
  palette.Text.Set();
  SetAlpha(1.0f);
  // Whole pixels, at least one: a scale of 2.16 gives 2, and 0.8 truncates to 0 and is raised to
  // 1.
  const float line = std::max(1.0f, static_cast<float>(static_cast<int>(LayoutScale())));
  DrawRect(button.x, button.y, button.w, line);
  DrawRect(button.x, button.y + button.h - line, button.w, line);
  DrawRect(button.x, button.y, line, button.h);
  DrawRect(button.x + button.w - line, button.y, line, button.h);
  const float textY = button.y + (button.h - static_cast<float>(TextHeight(label))) / 2.0f;
  DrawTextCentred(label, button.x + button.w / 2.0f, textY, 1, 0);
}

TScreenTop DrawScreenTop(const std::array<TButton, 3>& buttons,
                         const std::array<const std::string*, 3>& labels, const std::string& title,
                         const TPalette& palette) {
  const TScreenLayout layout = TScreenLayout::Current();
  const TScreenTop top{LayoutScale(), static_cast<float>(pzGame::GetWidthForHeight(layout.height))};
  SetAlpha(1.0f);
  SetScale(1.0f, 1.0f);
  // The buttons already include the layout's offset, so a leftover origin would shift them away
  // from where clicks are tested.
  SetOrigin(0.0f, 0.0f);
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (labels[i] != nullptr) DrawButton(buttons[i], *labels[i], palette);
  }
  SetOrigin(static_cast<float>(layout.x), static_cast<float>(layout.y));
  palette.Text.Set();
  SetImageFont(FontAt(22));
  DrawTextCentred(title, top.width / 2.0f, 6.0f * top.scale, 1, 0);
  return top;
}

float LayoutScale() { return static_cast<float>(TScreenLayout::Current().height) / 500.0f; }

const ImageFont& FontAt(int pixels) {
  struct TMade {
    int wanted = 0;
    int size = 0;
    ImageFont font;
  };
  // Never destroyed: nothing that runs at the program's exit may call into the window system.
  static auto& made = *new std::vector<TMade>;
  // Never below 8: 11 at a height of 300 comes to 6 and is raised.
  const int size = std::max(8, static_cast<int>(static_cast<float>(pixels) * LayoutScale()));
  for (TMade& one : made) {
    if (one.wanted != pixels) continue;
    if (one.size != size || !one.font) one = {pixels, size, LoadImageFont(kGameFontLocator, size, 4)};
    return one.font;
  }
  made.push_back({pixels, size, LoadImageFont(kGameFontLocator, size, 4)});
  // Use the reference at once: a later call with a new pixel height can move the entries.
  return made.back().font;
}

TPageInput ReadPageInput(int key, std::array<TButton, 3> (*buttons)()) {
  TPageInput input;
  input.leave = KeyHit(KEY_ESCAPE) + KeyHit(key) != 0;
  // Right and Left in the same frame cancel out.
  input.step = KeyHit(KEY_RIGHT) - KeyHit(KEY_LEFT);
  if (MouseHit(MOUSE_LEFT) != 0) {
    const auto placed = buttons();
    const int x = MouseX();
    const int y = MouseY();
    input.leave = input.leave || placed[0].Contains(x, y);
    if (placed[1].Contains(x, y)) --input.step;
    if (placed[2].Contains(x, y)) ++input.step;
  }
  return input;
}

std::optional<int> TakePageStep(const pzState& screen, const TWayBack& back, int key,
                                std::array<TButton, 3> (*buttons)()) {
  // Read before the check below, so presses are used up even when another screen is current.
  const TPageInput input = ReadPageInput(key, buttons);
  if (pzState::CurrentState.get() != &screen) return std::nullopt;
  if (input.leave) {
    // A copy: taking the way back replaces the screen that holds it.
    const TWayBack way = back;
    way.Return();
    return std::nullopt;
  }
  // Not limited to the pages there are; the caller clamps it.
  return input.step;
}

// With a null screen no state is current afterwards, and the layout step is skipped.
void TWayBack::Return() const {
  pzState::CurrentState = screen;
  if (menu) menu->Enable();
  if (screen) screen->Resize();
}
