// What the screens opened from the band above the menus share: their buttons, their fonts and the way back
// to the menu they were opened over.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

class pzMenu;
class pzState;
struct TPalette;

// A button of a screen, in window pixels.
struct TButton {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(int px, int py) const {
    return static_cast<float>(px) >= x && static_cast<float>(px) < x + w && static_cast<float>(py) >= y &&
           static_cast<float>(py) < y + h;
  }
};

// A button as wide as its label in the current font and padding on each side, its top-left at (x, y).
TButton ButtonFor(const std::string& label, float x, float y, float padding, float height);
// Draws the button's frame and its label, centred, in the look's text colour and the current font.
void DrawButton(const TButton& button, const std::string& label, const TPalette& palette);

// What each screen opened from the band draws first: its buttons (Back, previous and next; a label that is
// null is a button not shown), then, with the origin moved to the layout's top left for the rest of the page
// (the caller puts it back), the page's title centred in the large font, in the look's text colour.
struct TScreenTop {
  // The layout's scale and the width of the game's layout at its height.
  float scale = 1.0f;
  float width = 0.0f;
};
TScreenTop DrawScreenTop(const std::array<TButton, 3>& buttons,
                         const std::array<const std::string*, 3>& labels, const std::string& title,
                         const TPalette& palette);

// The game's font at the layout's scale, `pixels` high at a height of 500 (the band's and the screens'
// smaller lines); made again when the layout's height changes.
const ImageFont& FontAt(int pixels);
// The layout's scale: 1 at a height of 500.
float LayoutScale();

// What the player asked of a paged screen in a frame: to leave it, or to step so many pages on (back when
// negative).
struct TPageInput {
  bool leave = false;
  int step = 0;
};
// Asks every key and button once, so that no press carries over: Escape or `key` (the one that opened the
// screen), or a left click on buttons()[0] (Back), leave; Right and Left, or a click on buttons()[2] (next)
// and buttons()[1] (previous), step.
TPageInput ReadPageInput(int key, std::array<TButton, 3> (*buttons)());

// The menu screen a screen was opened over, and the menu that was shown on it.
struct TWayBack {
  std::shared_ptr<pzState> screen;
  std::shared_ptr<pzMenu> menu;
  // Makes the menu screen current again with its menu shown, laid out for the window as it is now.
  void Return() const;
};

// A paged screen's input in a frame, as ReadPageInput reads it: when it asks to leave, back is taken (and
// the screen, no longer current, may be gone). The pages to step; none when the screen left or is not the
// current state.
std::optional<int> TakePageStep(const pzState& screen, const TWayBack& back, int key,
                                std::array<TButton, 3> (*buttons)());
