// TScreenLayout: where the play screen and the menus sit in the window, whatever its size.
#pragma once

#include <cstdint>

// The height the play screen and the menus are laid out for, as if the window were that high, and the window
// pixel their top-left corner is drawn at (pzGame::GetLayoutForWindow makes one for a window).
struct TScreenLayout {
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TScreenLayout&, const TScreenLayout&) = default;

  // The layout frames are drawn with: the one set for the window; until one is set, the "Height" setting's
  // at the window's corner (the window then has exactly that height).
  static TScreenLayout Current();
  static void SetCurrent(const TScreenLayout& layout);
  // Back to the "Height" setting's.
  static void Forget();
};
