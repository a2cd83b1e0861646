// Text drawing helpers: the shadowed copy, centring on a point, and a small inline markup with wrapping.
#pragma once

#include <string>

// Draws text at (x, y); with shadow non-zero, then draws a copy 20 steps lighter in each channel at one fifth
// of the alpha, offset by (offsetX, offsetY), over it. The drawing colour and alpha are left as they were.
// Returns 0.
int DrawTextShadow(const std::string& text, float x, float y, float offsetX, float offsetY, int shadow);

// Draws text with (x, y) as the middle of its width and/or height for the non-zero flags. Returns 0.
int DrawTextCentred(const std::string& text, float x, float y, int centreHorizontally, int centreVertically);

// Draws text centred horizontally on x, top at y, as DrawTextCentred does; a text wider than room pixels is
// drawn at the largest scale that fits, on the same centre and top, so that all of it can be read. The scale
// is left as it was. With room 0 or less, as DrawTextCentred. Returns 0.
int DrawTextCentredWithin(const std::string& text, float x, float y, int room);

// Centres like DrawTextCentred and draws with the shadow copy at offset 3, 3. The two offsets it takes are
// not read: the shadow offset is fixed. Returns 0.
int DrawTextCentredShadow(const std::string& text, float x, float y, float unusedOffsetX, float unusedOffsetY,
                          int centreHorizontally, int centreVertically);

// Draws text with markup, the first line's top-left at (x, y), every later line starting at x, wrapping at
// width pixels from x (0 or less: no wrapping). Returns the height of the drawn block in pixels.
//   Escapes: "\<" a literal "<", "\n" a line break, "\\" a backslash; a line feed or carriage return breaks.
//   Tags: <br>; <red> or any colour name; <colour=NAME> / <color=NAME>, NAME "default" for the colour at the
//   start; <alpha=NUMBER> (times the alpha at the start); <shadow>, <shadow=on>, <shadow=off>.
// The drawing colour and alpha are as before the call when it returns.
int DrawParsedText(const std::string& text, float x, float y, int width);
