// TColour: named colours, lookup by name, packing, the drawing colour, the saved colour and the text form.
#include "textcolour/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

// Pins the exact channel, alpha, packed-integer and text results of colours reached through the
// nullable Colour handle. Most tests are tables of cases, with ExpectColour comparing a handle's
// four fields, while the packing and text tests compare whole integers or strings. The drawing
// colour, drawing alpha and saved colour are state outside the objects, so tests that use them
// start the headless platform first and then set the values they rely on.
struct Rgb {
  int r, g, b;
};

// The null check returns from this helper only, not from the calling test, and guards the
// dereferences below it. Alpha is compared exactly, so callers must pass the very float they
// expect, such as 127.0f / 255.0f after a trip through a byte.
void ExpectColour(const Colour& c, Rgb rgb, float a) {
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->r, rgb.r);
  EXPECT_EQ(c->g, rgb.g);
  EXPECT_EQ(c->b, rgb.b);
  EXPECT_EQ(c->a, a);
}

TEST(Colour, NewColourIsOpaqueBlack) {
  const TColour c;
  // The literal exceeds the int32_t maximum, so it is cast to the negative value with the same
  // bits: alpha byte 255, channels 0.
  EXPECT_EQ(c.ToInt(), static_cast<int32_t>(0xFF000000u));
}

TEST(Colour, NamedConstructorsAndTheirNames) {
  struct Case {
    Colour (*make)(float);
    const char* name;
    Rgb rgb;
  };
  const std::vector<Case> cases = {
      {&TColour::Red, "red", {255, 0, 0}},          {&TColour::Green, "green", {0, 128, 0}},
      {&TColour::Lime, "lime", {0, 255, 0}},        {&TColour::Blue, "blue", {0, 0, 255}},
      {&TColour::Cyan, "cyan", {0, 255, 255}},      {&TColour::Yellow, "yellow", {255, 255, 0}},
      {&TColour::White, "white", {255, 255, 255}},  {&TColour::Black, "black", {0, 0, 0}},
      {&TColour::Magenta, "magenta", {255, 0, 255}}, {&TColour::Fuchsia, "fuchsia", {255, 0, 255}},
      {&TColour::Gray, "gray", {128, 128, 128}},    {&TColour::Grey, "grey", {128, 128, 128}},
      {&TColour::Silver, "sliver", {191, 191, 191}}, {&TColour::Navy, "navy", {0, 0, 128}},
      {&TColour::Olive, "olive", {128, 128, 0}},    {&TColour::Purple, "purple", {128, 0, 128}},
      {&TColour::Maroon, "maroon", {128, 0, 0}},    {&TColour::Orange, "orange", {255, 165, 0}},
      {&TColour::Brown, "brown", {139, 69, 19}},    {&TColour::Pink, "pink", {255, 192, 203}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two calls use different alphas, so each path must carry its own argument through.
    ExpectColour(c.make(0.3f), c.rgb, 0.3f);
    ExpectColour(TColour::FromName(c.name, 0.7f), c.rgb, 0.7f);
  }
}

TEST(Colour, FromNameLowerCasesButDoesNotTrim) {
  struct Case {
    std::string name;
    float a;
    bool found;
    Rgb rgb;
  };
  // The last row gives its length because a plain literal would end at the NUL and look up "red"
  // instead. Rows that are not found leave the expected channels unused.
  const std::vector<Case> cases = {
      {"RED", 1.0f, true, {255, 0, 0}},
      {"Grey", 0.5f, true, {128, 128, 128}},
      {"gray", 0.5f, true, {128, 128, 128}},
      {"sliver", 1.0f, true, {191, 191, 191}},
      {"SlIvEr", 1.0f, true, {191, 191, 191}},
      {"silver", 1.0f, false, {}},
      {" red", 1.0f, false, {}},
      {"red ", 1.0f, false, {}},
      {"", 1.0f, false, {}},
      {std::string("red\0", 4), 1.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Colour colour = TColour::FromName(c.name, c.a);
    if (!c.found) {
      EXPECT_EQ(colour, nullptr);
      // ExpectColour asserts a non-null handle, so a name that must not be found ends here.
      continue;
    }
    ExpectColour(colour, c.rgb, c.a);
  }
}

TEST(Colour, ToIntPacksTheTruncatedAlphaByte) {
  struct Case {
    Colour colour;
    int32_t packed;
  };
  // Alpha sits in the top byte, then red, green and blue. Opaque red is 0xFFFF0000, which is
  // -65536 when signed; 2.0 gives 510, or 0x1FE, whose low byte is 0xFE.
  const std::vector<Case> cases = {
      {TColour::Red(1.0f), -65536},
      {TColour::Black(0.5f), 2130706432},                            // 127.5 truncates to 127
      {TColour::CreateRGB(1, 2, 3, 2.0f), static_cast<int32_t>(0xFE010203u)},  // 510 keeps its low byte
      {TColour::CreateRGB(0, 0, 0, -1.0f), 0x01000000},              // -255 in two's complement
      {TColour::CreateRGB(0, 0, 0, 0.0f), 0},
      // Out of any integer range: no undefined conversion, the byte is simply 0.
      {TColour::CreateRGB(0, 0, 9, 1e30f), 9},
      {TColour::CreateRGB(0, 0, 9, std::numeric_limits<float>::infinity()), 9},
      {TColour::CreateRGB(0, 0, 9, std::numeric_limits<float>::quiet_NaN()), 9},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].colour->ToInt(), cases[i].packed);
  }
}

TEST(Colour, FromIntUnpacksAndRoundTrips) {
  ExpectColour(TColour::FromInt(-1), {255, 255, 255}, 1.0f);
  ExpectColour(TColour::FromInt(0x00102030), {0x10, 0x20, 0x30}, 0.0f);
  // Alpha loses precision on the way: 0.5 becomes byte 127, which comes back as 127/255, about
  // 0.498. The channels are already whole bytes and survive.
  const Colour back = TColour::FromInt(TColour::CreateRGB(30, 100, 255, 0.5f)->ToInt());
  ExpectColour(back, {30, 100, 255}, 127.0f / 255.0f);
  EXPECT_EQ(back->ToString(), "R: 30  G: 100  B: 255  A: 0.498039216");
}

TEST(Colour, ColValuePicksBytesFromTheLeastSignificant) {
  // Orange packs to 0xFFFFA500, so index 0 is blue, 1 green (0xA5 is 165), 2 red and 3 alpha.
  const int32_t orange = TColour::Orange(1.0f)->ToInt();
  const std::vector<int> expected = {0, 165, 255, 255};
  for (uint8_t i = 0; i < 4; ++i) EXPECT_EQ(ColValue(orange, i), expected[i]) << int{i};
  EXPECT_EQ(ColValue(orange, 4), 0);  // no fifth byte
  EXPECT_EQ(ColValue(orange, 255), 0);
}

TEST(Colour, DarkerAndLighterClampAndKeepAlpha) {
  struct Case {
    Colour base;
    bool lighter;
    int32_t amount;
    Rgb rgb;
  };
  const Colour sample = TColour::CreateRGB(30, 100, 255, 0.7f);
  // A negative amount reverses the direction: Lighter(-50) turns 30, 100, 255 into 0, 50, 205,
  // just as Darker(50) does. The minimum int32_t has no positive counterpart in that type, so
  // simply negating it would overflow.
  const std::vector<Case> cases = {
      {sample, false, 50, {0, 50, 205}},
      {sample, true, 50, {80, 150, 255}},
      {sample, true, -50, {0, 50, 205}},
      {TColour::White(1.0f), false, -10, {255, 255, 255}},
      {sample, false, std::numeric_limits<int32_t>::min(), {255, 255, 255}},  // no overflow
      {sample, true, std::numeric_limits<int32_t>::min(), {0, 0, 0}},
      {sample, true, std::numeric_limits<int32_t>::max(), {255, 255, 255}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const float alpha = c.base->a;
    ExpectColour(c.lighter ? c.base->Lighter(c.amount) : c.base->Darker(c.amount), c.rgb, alpha);
  }
  // Many rows share this one handle, so a change made in place would show up here.
  ExpectColour(sample, {30, 100, 255}, 0.7f);  // the original is never changed
}

TEST(Colour, EqualNamedColours) {
  EXPECT_EQ(TColour::Fuchsia(0.3f)->ToString(), TColour::Magenta(0.3f)->ToString());
  EXPECT_EQ(TColour::Grey(1.0f)->ToString(), TColour::Gray(1.0f)->ToString());
}

TEST(Colour, SetMultipliesTheDrawingAlpha) {
  platform::headless::Start();
  SetAlpha(0.5f);
  const Colour c = TColour::CreateRGB(10, 20, 30, 0.4f);
  EXPECT_EQ(c->Set(), 0);
  // Each Set multiplies into the alpha left by the one before: 0.5 * 0.4 is 0.2, then 0.2 * 0.4 is
  // 0.08. Calling it twice is therefore not the same as calling it once, though the channels are
  // simply replaced.
  EXPECT_FLOAT_EQ(GetAlpha(), 0.2f);
  c->Set();
  EXPECT_FLOAT_EQ(GetAlpha(), 0.08f);
  int r = 0, g = 0, b = 0;
  GetColor(r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
}

TEST(Colour, GetCurrentKeepsTheLowBytesAndTheAlphaAsSet) {
  platform::headless::Start();
  // 300 is 0x12C, whose low byte is 44, and -1 has low byte 255. Alpha is neither wrapped nor
  // clamped.
  SetColor(300, -1, 10);
  SetAlpha(1.5f);
  ExpectColour(TColour::GetCurrent(), {44, 255, 10}, 1.5f);
}

TEST(Colour, SavedColourIsACopy) {
  platform::headless::Start();
  SetColor(1, 2, 3);
  SetAlpha(0.25f);
  EXPECT_EQ(TColour::SaveCurrent(), 0);
  SetColor(9, 9, 9);  // later drawing changes do not reach the saved colour
  const Colour first = TColour::GetSaved();
  ExpectColour(first, {1, 2, 3}, 0.25f);
  // Writing through the returned handle must not reach the stored colour, so the second GetSaved
  // still gives the saved values.
  first->r = 200;
  first->a = 1.0f;
  ExpectColour(TColour::GetSaved(), {1, 2, 3}, 0.25f);
}

TEST(Colour, ToStringFormsAlphaWithNineSignificantDigits) {
  struct Case {
    float a;
    const char* alpha;
  };
  // Trailing zeros count towards the nine digits, so 20 shows seven decimals and 1 shows eight.
  // Nine digits also expose the stored float, as 0.4f gives 0.400000006, and very small values
  // switch to an exponent.
  const std::vector<Case> cases = {
      {1.0f, "1.00000000"}, {0.5f, "0.500000000"}, {0.4f, "0.400000006"},
      {0.0f, "0.00000000"}, {20.0f, "20.0000000"}, {0.00005f, "4.99999987e-05"},
      {-2.0f, "-2.00000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TColour::CreateRGB(255, 165, 0, c.a)->ToString(),
              std::string("R: 255  G: 165  B: 0  A: ") + c.alpha);
  }
}

}  // namespace
