// The game's font at a size, the last few sizes kept.
#include "textcolour/game_font.h"

#include <array>
#include <utility>

ImageFont GameFontAt(int size) {
  // Enough for a drag back and forth over a step of size, and the menu's and the game's alike.
  static std::array<std::pair<int, ImageFont>, 4> kept;
  static size_t next = 0;
  for (const auto& [keptSize, font] : kept) {
    if (font && keptSize == size) return font;
  }
  ImageFont font = LoadImageFont(kGameFontLocator, size, 4);
  if (font) {
    kept[next] = {size, font};
    next = (next + 1) % kept.size();
  }
  return font;
}
