// The game's one font: the name its embedded bytes are registered under, and the locator that loads it.
#pragma once

#include <string>

// The name app start-up registers the embedded font's bytes under.
inline const std::string kGameFontName = "ARLRDBD.TTF";
// What LoadImageFont is given for the game's font.
inline const std::string kGameFontLocator = "incbin::" + kGameFontName;
