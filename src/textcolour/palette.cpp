// The looks' palettes: Classic, the game's first colours; Colour-safe and Dark, chosen by their contrasts.
#include "textcolour/palette.h"

#include <array>

namespace {

constexpr TColour Rgb(uint8_t r, uint8_t g, uint8_t b, float a = 1.0f) { return TColour{r, g, b, a}; }

constexpr TColour kWhite = Rgb(255, 255, 255);
constexpr TColour kBlack = Rgb(0, 0, 0);
constexpr TColour kNoColour = Rgb(0, 0, 0, 0.0f);

// The board of Colour-safe and Dark tells its states apart by lightness first: empty and taken are dark,
// filled and fits are light, so every pair the board must tell apart differs by 3:1 or more even to an eye
// that sees no hue. Within each kind they differ along blue-orange, the axis the common colour-vision
// deficiencies keep. Taken also carries a light cross.
constexpr TPalette WithSafeBoard(TPalette palette) {
  palette.Empty = Rgb(70, 70, 80);
  palette.Filled = Rgb(240, 170, 40);
  palette.Selected = Rgb(110, 190, 250);
  palette.Impossible = Rgb(140, 30, 30);
  palette.Mark = Rgb(240, 240, 240);
  return palette;
}

// Classic: silver, orange, lime and red cells on black lines; black text on white.
constexpr TPalette kClassic = {.Empty = Rgb(191, 191, 191),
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
                               .Plate = kNoColour};

// A palette's board on a dark window with light text, every text 4.5:1 or more against what is behind it;
// the game-over lines stand on a dark plate over the board, and empty cells are a little lighter, to stand
// off the window.
constexpr TPalette OnDarkWindow(TPalette palette) {
  constexpr TColour background = Rgb(22, 24, 30);
  palette.Empty = Rgb(62, 66, 80);
  palette.Background = background;
  palette.Veil = background;
  palette.TimeBar = Rgb(255, 96, 96);
  palette.Text = Rgb(240, 240, 240);
  palette.Notice = Rgb(150, 195, 255);
  palette.Credits = Rgb(150, 152, 160);
  palette.Plate = TColour{background.r, background.g, background.b, 0.85f};
  palette.Waiting = 0.5f;  // light on dark reads at half strength
  return palette;
}

// Colour-safe: Classic's window and text around a board that reads under any colour vision, every text
// 4.5:1 or more against what is behind it: the game-over lines stand on a light plate over the dark cells,
// the credits and the waiting player's line are darker than Classic's.
constexpr TPalette WithReadableText(TPalette palette) {
  palette.Credits = Rgb(110, 110, 110);
  palette.Plate = Rgb(255, 255, 255, 0.9f);
  palette.Waiting = 0.65f;
  return palette;
}
constexpr TPalette kColourSafe = WithReadableText(WithSafeBoard(kClassic));

constexpr std::array<TPalette, kLookCount> kPalettes = {kClassic, kColourSafe, OnDarkWindow(kColourSafe)};

}  // namespace

const TPalette& LookPalette(int look) {
  if (look < 0 || look >= kLookCount) look = kLookClassic;
  return kPalettes[static_cast<size_t>(look)];
}
