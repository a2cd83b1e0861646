// TColour: an RGBA drawing colour with named colours, packing, and applying it to the drawing state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TColour;
using Colour = std::shared_ptr<TColour>;

class TColour {
 public:
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  float a = 1.0f;  // never clamped here; the drawing layer clamps when it draws

  // Exactly these four values.
  static Colour CreateRGB(uint8_t r, uint8_t g, uint8_t b, float a);
  static Colour Red(float a);
  static Colour Green(float a);
  static Colour Lime(float a);
  static Colour Blue(float a);
  static Colour Cyan(float a);
  static Colour Yellow(float a);
  static Colour White(float a);
  static Colour Black(float a);
  static Colour Magenta(float a);
  static Colour Fuchsia(float a);
  static Colour Gray(float a);
  static Colour Grey(float a);
  static Colour Silver(float a);
  static Colour Navy(float a);
  static Colour Olive(float a);
  static Colour Purple(float a);
  static Colour Maroon(float a);
  static Colour Orange(float a);
  static Colour Brown(float a);
  static Colour Pink(float a);
  // The named colour (lower-cased name) with alpha a, or null.
  static Colour FromName(const std::string& name, float a);
  // Unpacks alpha byte, red, green, blue from the high byte down.
  static Colour FromInt(int32_t packed);
  // The drawing colour and alpha in effect.
  static Colour GetCurrent();
  // Stores the drawing colour in effect as the saved colour.
  static int SaveCurrent();
  // A copy of the saved colour; null before any SaveCurrent.
  static Colour GetSaved();

  int32_t ToInt() const;
  Colour Darker(int32_t amount) const;
  Colour Lighter(int32_t amount) const;
  // Multiplies the drawing alpha by this colour's alpha, then sets the drawing colour.
  int Set() const;
  Colour Copy() const;
  // "R: 255  G: 165  B: 0  A: 1.00000000".
  std::string ToString() const;
};

// Byte number index (0 blue, 1 green, 2 red, 3 alpha) of a packed colour.
uint8_t ColValue(int32_t packed, uint8_t index);
