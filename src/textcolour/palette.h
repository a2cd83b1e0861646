// TPalette: every colour one look draws with (board, pieces, time bar, menus, texts), and the table of looks.
#pragma once

#include "textcolour/colour.h"

struct TPalette {
  // The board and the pieces: the cell states, the grid lines between them, and the mark drawn over a taken
  // cell under the hovering piece so that "taken" reads without colour (alpha 0: no mark).
  TColour Empty;
  TColour Filled;
  TColour Selected;
  TColour Impossible;
  TColour Lines;
  TColour Mark;
  // The window behind everything; the veil over the piece after next and the time bar (both drawn at the
  // game's own alpha).
  TColour Background;
  TColour Veil;
  TColour TimeBar;
  // Text: the menu rows and the score panel; the game-over and pause lines; the credit lines.
  TColour Text;
  TColour Notice;
  TColour Credits;
  // Laid over the board behind the game-over lines, at its own alpha, so that they read over any cell
  // (alpha 0: none).
  TColour Plate;
  // The alpha of the Hotseat panel's line of the player who waits.
  float Waiting = 0.5f;
};

// The looks, in the order the settings number them and the settings menu steps through them.
inline constexpr int kLookClassic = 0;
inline constexpr int kLookColourSafe = 1;
inline constexpr int kLookDark = 2;
inline constexpr int kLookCount = 3;
// Their names, as config.ini keeps them and the settings menu shows them.
inline constexpr const char* kLookNames[kLookCount] = {"Classic", "Colour-safe", "Dark"};

// The palette of look number `look`; any number that names no look gives Classic's.
const TPalette& LookPalette(int look);
