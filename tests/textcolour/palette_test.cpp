// The looks judged by numbers: the colour science pinned to published values, then every look's palette held
// to its contrasts and to its differences under simulated colour-vision deficiencies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/colour_science.h"
#include "textcolour/palette.h"

namespace {

using namespace colour_science;

Rgb Of(int r, int g, int b) { return {double(r), double(g), double(b)}; }

TEST(ColourScience, DeltaE2000MatchesSharmaWuDalalsTestPairs) {
  // Pairs of the published test data, chosen to reach each branch: mean hue across 0 degrees, hue
  // differences either side of 180, a zero chroma, and near-black.
  struct Pair {
    Lab one, two;
    double expected;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0009}, 7.1792},
      {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0011}, 7.2195},
      {{50.0, -0.0010, 2.4900}, {50.0, 0.0009, -2.4900}, 4.8045},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(DeltaE2000(p.one, p.two), p.expected, 5e-5) << p.expected;
    EXPECT_NEAR(DeltaE2000(p.two, p.one), p.expected, 5e-5) << "symmetric: " << p.expected;
  }
}

TEST(ColourScience, LabContrastAndSimulationMatchKnownValues) {
  // sRGB red in CIELAB (D65).
  const Lab red = LabOf(LinearOf(Of(255, 0, 0)));
  EXPECT_NEAR(red.L, 53.24, 0.01);
  EXPECT_NEAR(red.a, 80.09, 0.01);
  EXPECT_NEAR(red.b, 67.20, 0.01);
  // WCAG's extremes, and the Classic board as the game measured it: filled against empty, fits against taken.
  EXPECT_NEAR(Contrast(Of(255, 255, 255), Of(0, 0, 0)), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Of(255, 165, 0), Of(191, 191, 191)), 1.07, 0.005);
  EXPECT_NEAR(Contrast(Of(0, 255, 0), Of(255, 0, 0)), 2.91, 0.005);
  // Lime against red, seen normally and with deuteranopia; red over orange with deuteranopia.
  EXPECT_NEAR(Difference(Of(0, 255, 0), Of(255, 0, 0), Vision::Normal), 86.6, 0.05);
  EXPECT_NEAR(Difference(Of(0, 255, 0), Of(255, 0, 0), Vision::Deuteranopia), 19.4, 0.05);
  EXPECT_NEAR(Difference(Of(255, 0, 0), Of(255, 165, 0), Vision::Deuteranopia), 14.5, 0.05);
  // Every simulation keeps the greys: white, black and a mid grey look the same to every eye.
  for (const Vision vision : kDeficiencies) {
    for (const Rgb grey : {Of(255, 255, 255), Of(0, 0, 0), Of(128, 128, 128)}) {
      EXPECT_LT(Difference(grey, grey, Vision::Normal), 1e-9);
      EXPECT_LT(DeltaE2000(LabOf(LinearOf(grey)), LabOf(Simulate(LinearOf(grey), vision))), 0.1)
          << NameOf(vision) << " " << grey.r;
    }
  }
}

struct BoardPair {
  const char* name;
  TColour TPalette::*one;
  TColour TPalette::*two;
};
// The pairs of states the board must tell apart.
constexpr BoardPair kBoardPairs[] = {
    {"empty / filled", &TPalette::Empty, &TPalette::Filled},
    {"fits / taken", &TPalette::Selected, &TPalette::Impossible},
    {"fits / empty", &TPalette::Selected, &TPalette::Empty},
    {"taken / filled", &TPalette::Impossible, &TPalette::Filled},
};
constexpr double kBoardContrast = 3.0;
constexpr double kBoardDifference = 20.0;
constexpr double kTextContrast = 4.5;

TEST(Palettes, EveryColourSafeBoardPairReadsByLightnessAndUnderEveryDeficiency) {
  std::printf("%-12s %-16s %8s %8s %8s %8s %8s\n", "look", "pair", "contrast", "dE00", "protan", "deutan",
              "tritan");
  for (int look = 0; look < kLookCount; ++look) {
    const TPalette& palette = LookPalette(look);
    for (const BoardPair& pair : kBoardPairs) {
      const Rgb one = RgbOf(palette.*pair.one);
      const Rgb two = RgbOf(palette.*pair.two);
      const double contrast = Contrast(one, two);
      std::vector<double> differences;
      for (const Vision vision :
           {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
        differences.push_back(Difference(one, two, vision));
      std::printf("%-12s %-16s %8.2f %8.1f %8.1f %8.1f %8.1f\n", pzSettings::LookName(look), pair.name,
                  contrast, differences[0], differences[1], differences[2], differences[3]);
      if (look == kLookClassic) continue;  // the first colours, kept as they are: the figures above show why
      SCOPED_TRACE(std::string(pzSettings::LookName(look)) + ", " + pair.name);
      EXPECT_GE(contrast, kBoardContrast);
      for (size_t i = 1; i < differences.size(); ++i)
        EXPECT_GE(differences[i], kBoardDifference) << NameOf(kDeficiencies[i - 1]);
    }
    if (look != kLookClassic) {
      // The cross on a taken cell reads against it like any part of the board that carries meaning.
      EXPECT_GT(palette.Mark.a, 0.0f) << pzSettings::LookName(look);
      EXPECT_GE(Contrast(RgbOf(palette.Mark), RgbOf(palette.Impossible)), kBoardContrast)
          << pzSettings::LookName(look);
    }
  }
  EXPECT_EQ(LookPalette(kLookClassic).Mark.a, 0.0f) << "Classic draws no cross";
}

TEST(Palettes, EveryTextOfColourSafeAndDarkReadsAgainstWhatIsBehindIt) {
  for (const int look : {kLookColourSafe, kLookDark}) {
    const TPalette& palette = LookPalette(look);
    const char* const name = pzSettings::LookName(look);
    const Rgb background = RgbOf(palette.Background);
    const Rgb text = RgbOf(palette.Text);
    const Rgb notice = RgbOf(palette.Notice);
    struct Case {
      std::string what;
      Rgb fore, back;
      double least;
    };
    std::vector<Case> cases = {
        {"menu rows and score panel", text, background, kTextContrast},
        {"the Hotseat player not to move", Over(text, palette.Waiting, background), background,
         kTextContrast},
        {"credit lines", RgbOf(palette.Credits), background, kTextContrast},
        {"pause lines (the board hidden)", notice, background, kTextContrast},
        {"time bar (alpha 0.8)", Over(RgbOf(palette.TimeBar), 0.8, background), background, kBoardContrast},
    };
    // The game-over lines stand on the plate over the board, the copy notice on the window's colour at 0.9:
    // whatever a cell shows under them, from black to white (a glass highlight or a flash), and every colour
    // of the board.
    std::vector<Rgb> under = {Of(0, 0, 0), Of(255, 255, 255), background};
    for (const auto field : {&TPalette::Empty, &TPalette::Filled, &TPalette::Selected, &TPalette::Impossible,
                             &TPalette::Lines, &TPalette::Mark})
      under.push_back(RgbOf(palette.*field));
    ASSERT_GT(palette.Plate.a, 0.0f) << name;
    for (const Rgb& cell : under) {
      cases.push_back({"game-over lines on the plate", notice,
                       Over(RgbOf(palette.Plate), palette.Plate.a, cell), kTextContrast});
      cases.push_back({"copy notice on its plate", text, Over(background, 0.9, cell), kTextContrast});
    }
    for (const Case& c : cases) {
      const double contrast = Contrast(c.fore, c.back);
      std::printf("%-12s %-45s %6.2f\n", name, c.what.c_str(), contrast);
      EXPECT_GE(contrast, c.least) << name << ": " << c.what << " over (" << c.back.r << ", " << c.back.g
                                   << ", " << c.back.b << ")";
    }
  }
}

TEST(Palettes, ANumberThatNamesNoLookIsClassic) {
  for (const int look : {-1, kLookCount, 1 << 30}) EXPECT_EQ(&LookPalette(look), &LookPalette(kLookClassic));
}

}  // namespace
