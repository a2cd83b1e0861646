// The looks' palettes: Classic, the game's first colours; Colour-safe and Dark, chosen by their contrasts.
#include "textcolour/palette.h"

#include <array>

namespace {

constexpr TColour Rgb(uint8_t r, uint8_t g, uint8_t b, float a = 1.0f) { return TColour{r, g, b, a}; }

constexpr TColour kWhite = Rgb(255, 255, 255);
constexpr TColour kBlack = Rgb(0, 0, 0);
constexpr TColour kNoColour = Rgb(0, 0, 0, 0.0f);

// The board's states of Colour-safe and Dark tell each other apart by lightness first: empty and taken are
// dark, filled and fits are light, so every pair the board must tell apart differs by 3:1 or more even to an
// eye that sees no hue. Within each kind they differ along blue-orange, the axis the common colour-vision
// deficiencies keep. Taken also carries a light cross.
constexpr TColour kSafeFilled = Rgb(240, 170, 40);
constexpr TColour kSafeSelected = Rgb(110, 190, 250);
constexpr TColour kSafeImpossible = Rgb(140, 30, 30);
constexpr TColour kSafeMark = Rgb(240, 240, 240);

constexpr TColour kDarkBackground = Rgb(22, 24, 30);

constexpr std::array<TPalette, kLookCount> kPalettes = {{
    // Classic: silver, orange, lime and red cells on black lines; black text on white.
    {.Empty = Rgb(191, 191, 191),
     .Filled = Rgb(255, 165, 0),
     .Selected = Rgb(0, 255, 0),
     .Impossible = Rgb(255, 0, 0),
     .Lines = kBlack,
     .Mark = kNoColour,
     .Background = kWhite,
     .Veil = kWhite,
     .TimeBar = Rgb(255, 0, 0),
     .Text = kBlack,
     .Notice = Rgb(0, 0, 100),
     .Credits = Rgb(200, 200, 200),
     .Plate = kNoColour},
    // Colour-safe: Classic's window and text around a board that reads under any colour vision.
    {.Empty = Rgb(70, 70, 80),
     .Filled = kSafeFilled,
     .Selected = kSafeSelected,
     .Impossible = kSafeImpossible,
     .Lines = kBlack,
     .Mark = kSafeMark,
     .Background = kWhite,
     .Veil = kWhite,
     .TimeBar = Rgb(255, 0, 0),
     .Text = kBlack,
     .Notice = Rgb(0, 0, 100),
     .Credits = Rgb(200, 200, 200),
     .Plate = kNoColour},
    // Dark: Colour-safe's board on a dark window with light text; the game-over lines stand on a dark plate
    // over the board.
    {.Empty = Rgb(62, 66, 80),
     .Filled = kSafeFilled,
     .Selected = kSafeSelected,
     .Impossible = kSafeImpossible,
     .Lines = kBlack,
     .Mark = kSafeMark,
     .Background = kDarkBackground,
     .Veil = kDarkBackground,
     .TimeBar = Rgb(255, 96, 96),
     .Text = Rgb(240, 240, 240),
     .Notice = Rgb(150, 195, 255),
     .Credits = Rgb(150, 152, 160),
     .Plate = Rgb(22, 24, 30, 0.85f)},
}};

}  // namespace

const TPalette& LookPalette(int look) {
  if (look < 0 || look >= kLookCount) look = kLookClassic;
  return kPalettes[static_cast<size_t>(look)];
}
