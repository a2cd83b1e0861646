// A TrueType face at one pixel size: metrics for layout and one glyph atlas for drawing, or a cheap stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

// One glyph's place in the atlas and how it sits on the pen.
struct GlyphInfo {
  int atlasX = 0;
  int atlasY = 0;
  int width = 0;     // bitmap size in pixels (0 for blank glyphs such as space)
  int height = 0;
  int bearingX = 0;  // from the pen to the bitmap's left edge
  int bearingY = 0;  // from the baseline up to the bitmap's top edge
  int advance = 0;   // pen advance in whole pixels
};

class TImageFont {
 public:
  // Renders every Latin-1 glyph of a TrueType face (the bytes must outlive the font) at size pixels.
  // Null when FreeType cannot open the data.
  static std::shared_ptr<TImageFont> FromTrueType(const unsigned char* data, std::size_t size, int pixelSize,
                                                  bool smooth);
  // A font with fixed metrics and no glyph images, for layout tests: every character advances
  // `advance`, a space `spaceAdvance`, and lines are `lineHeight` high.
  static std::shared_ptr<TImageFont> WithFixedMetrics(int advance, int spaceAdvance, int lineHeight);
  // A stand-in at pixelSize for a font of the same face not rasterised yet: `near`'s glyph images drawn
  // scaled to that size, its metrics scaled alike. Cheap; Rasterise() later makes it the exact font.
  static std::shared_ptr<TImageFont> StandIn(const std::shared_ptr<const TImageFont>& near, int pixelSize);
  // Whether this is a stand-in not rasterised yet.
  bool IsStandIn() const { return atlasOwner_ != nullptr; }
  // Makes a stand-in the font FromTrueType makes at its size, in place (a new Id); nothing for others.
  void Rasterise();
  // Whether FromTrueType made it from these bytes, smoothed as asked (a stand-in counts as its face's).
  bool MadeFrom(const unsigned char* data, bool smooth) const { return data_ == data && smooth_ == smooth; }

  int PixelSize() const { return pixelSize_; }
  // size->metrics.height of the face, in whole pixels.
  int LineHeight() const { return lineHeight_; }
  int Ascender() const { return ascender_; }
  int Advance(unsigned char c) const { return glyphs_[c].advance; }
  int Width(const std::string& text) const;
  const GlyphInfo& Glyph(unsigned char c) const { return glyphs_[c]; }
  // Window pixels a glyph image's texel covers at scale 1: 1, or a stand-in's size over its images'.
  float GlyphScale() const { return glyphScale_; }

  // The atlas: one byte of coverage per pixel, row by row. A stand-in shows its nearest font's.
  const TImageFont& AtlasOwner() const { return atlasOwner_ ? *atlasOwner_ : *this; }
  int AtlasWidth() const { return AtlasOwner().atlasWidth_; }
  int AtlasHeight() const { return AtlasOwner().atlasHeight_; }
  const std::vector<uint8_t>& AtlasPixels() const { return AtlasOwner().atlas_; }

  // A slot for the renderer's copy of the atlas (a texture), made on first use and dropped with the font.
  mutable std::shared_ptr<void> rendererData;
  // Distinguishes fonts for caches even when an address is reused.
  uint64_t Id() const { return id_; }

 private:
  TImageFont();
  int pixelSize_ = 0;
  int lineHeight_ = 0;
  int ascender_ = 0;
  std::array<GlyphInfo, 256> glyphs_{};
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  uint64_t id_ = 0;
  float glyphScale_ = 1.0f;
  std::shared_ptr<const TImageFont> atlasOwner_;  // a stand-in's nearest font
  // The face's bytes and smoothing, kept to rasterise a stand-in.
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  bool smooth_ = false;
};

// The font compiled into the program (Comfortaa Bold), for the built-in font and for registration.
IncbinData EmbeddedFontData();
