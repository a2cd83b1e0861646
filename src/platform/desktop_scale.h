// The scale a desktop asks windows to open at, from what it says: GDK_SCALE and the X resources' Xft.dpi.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The dots per inch of a desktop at normal density: Xft.dpi 96 is scale 1, 192 is 2.
inline constexpr float kNormalDpi = 96.0f;
// The largest scale believed: anything more is a mistake, not a display.
inline constexpr float kMaxDesktopScale = 8.0f;

// The value of Xft.dpi in an X resources text (one "name:\tvalue" a line, as the X server keeps them);
// 0 when it is absent, not a positive number, or more than the largest scale asks for.
float XftDpi(const std::string& resources);

// The scale the desktop asks for: GDK_SCALE when it is a whole number from 1 to the largest scale, else
// Xft.dpi over 96 (from the X resources text, asked for only then: it costs a connection to the display),
// else 1. Never below 1: a desktop that asks for smaller windows gets the game's own size.
float DesktopScale(const char* gdkScale, const std::function<std::string()>& resources);

}  // namespace platform
