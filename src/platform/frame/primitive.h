// One recorded primitive of a frame: where it may draw, its clip, its colour and blend, and its shape.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/backend.h"
#include "platform/frame/pixel_box.h"

namespace platform {

enum class PrimKind : uint8_t { kRect, kOval, kGlyph };

// Blend modes of batches: the game's two, and a plain copy for clearing and for atlas cells.
enum Blend : uint8_t { kBlendAlpha, kBlendAdd, kBlendNone };

// An ellipse's box, in whole pixels of the window.
struct OvalBox {
  float x0, y0, x1, y1;
};

// The part of a texture a glyph's quad shows.
struct TextureCorners {
  float u0, v0, u1, v1;
};

struct Primitive {
  int16_t x0, y0, x1, y1;      // the pixels it may touch: its box cut by its clip
  int16_t cx0, cy0, cx1, cy1;  // its clip, cut by the window
  uint32_t rgba;               // colour and alpha as drawn
  PrimKind kind;
  uint8_t blend;
  uint16_t texture;  // glyphs: index into the frame's textures
  union {
    OvalBox oval;       // ovals
    TextureCorners uv;  // glyphs
  };
  uint64_t shape;  // hash of everything drawn, relative to the clip's corner
  PixelBox Bounds() const { return {x0, y0, x1, y1}; }
  PixelBox Clip() const { return {cx0, cy0, cx1, cy1}; }
};

inline uint8_t ToBlend(int blend) {
  // Only alpha and light blending exist in the game; anything else is treated as alpha blending.
  return blend == LIGHTBLEND ? kBlendAdd : kBlendAlpha;
}

// A value of 0..255 rounded to the nearest whole number, halves away from zero: what std::lround gives,
// without the call (the fraction of a float below 256 is exact).
inline uint32_t RoundByte(float v) {
  const auto whole = static_cast<uint32_t>(v);
  return whole + (v - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

// Colour and alpha as drawn: red in the low byte, alpha in the high one.
inline uint32_t ToRgba(const DrawState& state) {
  const uint32_t a = RoundByte(state.alpha * 255.0f);
  return uint32_t{state.r} | (uint32_t{state.g} << 8) | (uint32_t{state.b} << 16) | (a << 24);
}

// Whether drawing in this colour and blend changes nothing: no alpha, or adding black.
inline bool Invisible(uint32_t rgba, uint8_t blend) {
  return (rgba >> 24) == 0 || (blend == kBlendAdd && (rgba & 0xFFFFFFu) == 0);
}

// An opaque rectangle drawn over what is under it: nothing under it shows.
inline bool Opaque(const Primitive& p) {
  return p.kind == PrimKind::kRect && p.blend == kBlendAlpha && (p.rgba >> 24) == 255;
}

}  // namespace platform
