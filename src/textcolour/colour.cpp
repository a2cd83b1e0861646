// TColour: named colours, packing to and from 32-bit integers, the saved colour and applying a colour.
#include "textcolour/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"

namespace {

// The colour stored by SaveCurrent; none until the first call.
Colour savedcol;

// A component moved by delta and clamped to a byte. Computed wide so that no amount can overflow.
uint8_t ClampComponent(uint8_t component, int64_t delta) {
  const int64_t value = int64_t{component} + delta;
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

// Low 8 bits of an integer's two's complement form, taken from an already truncated float.
// Floats beyond the int64 range (and infinities, NaN) are whole multiples of 256 or meaningless: 0.
uint8_t LowByteOfTruncated(float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f) return 0;
  const auto whole = static_cast<int64_t>(value);
  return static_cast<uint8_t>(static_cast<uint64_t>(whole) & 0xFFu);
}

// Lower-cases one Latin-1 byte: A..Z and the accented capitals (0xC0..0xDE, except the sign 0xD7).
char LowerLatin1(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 0x20);
  if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<char>(byte + 0x20);
  return c;
}

}  // namespace

Colour TColour::CreateRGB(uint8_t r, uint8_t g, uint8_t b, float a) {
  auto colour = std::make_shared<TColour>();
  colour->r = r;
  colour->g = g;
  colour->b = b;
  colour->a = a;
  return colour;
}

Colour TColour::Red(float a) { return CreateRGB(255, 0, 0, a); }
Colour TColour::Green(float a) { return CreateRGB(0, 128, 0, a); }
Colour TColour::Lime(float a) { return CreateRGB(0, 255, 0, a); }
Colour TColour::Blue(float a) { return CreateRGB(0, 0, 255, a); }
Colour TColour::Cyan(float a) { return CreateRGB(0, 255, 255, a); }
Colour TColour::Yellow(float a) { return CreateRGB(255, 255, 0, a); }
Colour TColour::White(float a) { return CreateRGB(255, 255, 255, a); }
Colour TColour::Black(float a) { return CreateRGB(0, 0, 0, a); }
Colour TColour::Magenta(float a) { return CreateRGB(255, 0, 255, a); }
Colour TColour::Fuchsia(float a) { return Magenta(a); }
Colour TColour::Gray(float a) { return CreateRGB(128, 128, 128, a); }
Colour TColour::Grey(float a) { return Gray(a); }
Colour TColour::Silver(float a) { return CreateRGB(191, 191, 191, a); }
Colour TColour::Navy(float a) { return CreateRGB(0, 0, 128, a); }
Colour TColour::Olive(float a) { return CreateRGB(128, 128, 0, a); }
Colour TColour::Purple(float a) { return CreateRGB(128, 0, 128, a); }
Colour TColour::Maroon(float a) { return CreateRGB(128, 0, 0, a); }
Colour TColour::Orange(float a) { return CreateRGB(255, 165, 0, a); }
Colour TColour::Brown(float a) { return CreateRGB(139, 69, 19, a); }
Colour TColour::Pink(float a) { return CreateRGB(255, 192, 203, a); }

Colour TColour::FromName(const std::string& name, float a) {
  // The names in the order they are tried. "sliver" (not "silver") is the name that selects Silver.
  struct Named {
    const char* name;
    Colour (*make)(float);
  };
  static constexpr Named kNames[] = {
      {"red", &Red},         {"green", &Green},   {"lime", &Lime},       {"blue", &Blue},
      {"cyan", &Cyan},       {"yellow", &Yellow}, {"black", &Black},     {"white", &White},
      {"magenta", &Magenta}, {"fuchsia", &Fuchsia}, {"grey", &Grey},     {"gray", &Gray},
      {"sliver", &Silver},   {"navy", &Navy},     {"olive", &Olive},     {"purple", &Purple},
      {"maroon", &Maroon},   {"orange", &Orange}, {"brown", &Brown},     {"pink", &Pink},
  };
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), LowerLatin1);
  for (const Named& entry : kNames) {
    if (lower == entry.name) return entry.make(a);
  }
  return nullptr;
}

Colour TColour::FromInt(int32_t packed) {
  return CreateRGB(ColValue(packed, 2), ColValue(packed, 1), ColValue(packed, 0),
                   static_cast<float>(ColValue(packed, 3)) / 255.0f);
}

Colour TColour::GetCurrent() {
  int r = 0;
  int g = 0;
  int b = 0;
  GetColor(r, g, b);
  // The drawing layer keeps ints; a colour keeps their low bytes.
  return CreateRGB(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF),
                   static_cast<uint8_t>(b & 0xFF), GetAlpha());
}

int TColour::SaveCurrent() {
  savedcol = GetCurrent();
  return 0;
}

Colour TColour::GetSaved() { return savedcol ? savedcol->Copy() : nullptr; }

int32_t TColour::ToInt() const {
  const uint32_t alpha = LowByteOfTruncated(std::trunc(a * 255.0f));
  const uint32_t packed = (alpha << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
  return static_cast<int32_t>(packed);
}

Colour TColour::Darker(int32_t amount) const {
  return CreateRGB(ClampComponent(r, -int64_t{amount}), ClampComponent(g, -int64_t{amount}),
                   ClampComponent(b, -int64_t{amount}), a);
}

Colour TColour::Lighter(int32_t amount) const {
  return CreateRGB(ClampComponent(r, amount), ClampComponent(g, amount), ClampComponent(b, amount), a);
}

int TColour::Set() const {
  SetAlpha(a * GetAlpha());
  SetColor(r, g, b);
  return 0;
}

Colour TColour::Copy() const { return CreateRGB(r, g, b, a); }

std::string TColour::ToString() const {
  char alpha[64];
  std::snprintf(alpha, sizeof alpha, "%#.9g", static_cast<double>(a));
  return "R: " + std::to_string(r) + "  G: " + std::to_string(g) + "  B: " + std::to_string(b) +
         "  A: " + alpha;
}

uint8_t ColValue(int32_t packed, uint8_t index) {
  if (index > 3) return 0;  // there are only four bytes
  const auto bits = static_cast<uint32_t>(packed);
  return static_cast<uint8_t>((bits >> (8u * index)) & 0xFFu);
}
