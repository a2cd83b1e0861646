// The game's one font: the name its embedded bytes are registered under, and the locator that loads it.
#pragma once

#include <string>

#include "platform/platform.h"

// The name app start-up registers the embedded font's bytes under.
inline const std::string kGameFontName = "ARLRDBD.TTF";
// What LoadImageFont is given for the game's font.
inline const std::string kGameFontLocator = "incbin::" + kGameFontName;

// The game's font at size pixels, smoothed. The fonts of the last few sizes asked for are kept, so that a
// window dragged through sizes, or a game and a menu at one size, rasterise each size once; a font that could
// not be loaded (null) is not kept.
ImageFont GameFontAt(int size);
