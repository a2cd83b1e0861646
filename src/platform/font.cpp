// FreeType rasterisation of a face into metrics and a glyph atlas, done once per font.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Starts at 1, so no constructed font gets 0, and atomic, so fonts made on different threads still
// get distinct ids.
std::atomic<uint64_t> nextFontId{1};

// FreeType library and face handles, released however the load ends.
struct FtLibrary {
  FT_Library lib = nullptr;
  ~FtLibrary() {
    if (lib != nullptr) FT_Done_FreeType(lib);
  }
};
struct FtFace {
  FT_Face face = nullptr;
  ~FtFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

// Glyph atlases are packed in rows into a square-ish texture of this width.
constexpr int kAtlasWidth = 512;

}  // namespace

TImageFont::TImageFont() : id_(nextFontId++) {}

int TImageFont::Width(const std::string& text) const {
  int width = 0;
  // The cast matters where char is signed: a byte above 127 would otherwise index before the
  // array.
  for (const char c : text) width += glyphs_[static_cast<unsigned char>(c)].advance;
  return width;
}

std::shared_ptr<TImageFont> TImageFont::WithFixedMetrics(int advance, int spaceAdvance, int lineHeight) {
  std::shared_ptr<TImageFont> font(new TImageFont());
  font->pixelSize_ = lineHeight;
  font->lineHeight_ = lineHeight;
  font->ascender_ = lineHeight;
  // Widths and heights stay 0 and no atlas is allocated, so such a font can be measured but has no
  // images.
  for (auto& glyph : font->glyphs_) glyph.advance = advance;
  font->glyphs_[' '].advance = spaceAdvance;
  return font;
}

std::shared_ptr<TImageFont> TImageFont::FromTrueType(const unsigned char* data, std::size_t size,
                                                     int pixelSize, bool smooth) {
  if (data == nullptr || size == 0 || pixelSize <= 0) return nullptr;
  FtLibrary library;
  if (FT_Init_FreeType(&library.lib) != 0) return nullptr;
  // Declared after the library so that it is destroyed first: a face has to be released before the
  // library that made it.
  FtFace face;
  if (FT_New_Memory_Face(library.lib, data, static_cast<FT_Long>(size), 0, &face.face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;

  std::shared_ptr<TImageFont> font(new TImageFont());
  font->pixelSize_ = pixelSize;
  font->data_ = data;
  font->size_ = size;
  font->smooth_ = smooth;
  // FreeType gives these in 1/64 pixel, so the shift drops the fraction: 1184 (18.5 pixels)
  // becomes 18.
  font->lineHeight_ = static_cast<int>(face.face->size->metrics.height >> 6);
  font->ascender_ = static_cast<int>(face.face->size->metrics.ascender >> 6);

  // Render each glyph once, keeping its coverage bitmap until the atlas size is known.
  struct Rendered {
    std::vector<uint8_t> pixels;
  };
  std::array<Rendered, 256> rendered;
  const FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  // Starting at 1 and stepping one pixel past each glyph leaves an empty border around every
  // image, so filtered sampling at an edge does not pick up a neighbour.
  int penX = 1;
  int penY = 1;
  int rowHeight = 0;
  for (int code = 32; code < 256; ++code) {
    if (code >= 127 && code < 160) continue;  // control characters have no glyphs
    if (FT_Load_Char(face.face, static_cast<FT_ULong>(code), loadFlags) != 0) continue;
    // The face has a single slot that the next load overwrites, so everything needed is copied out
    // within this pass.
    const FT_GlyphSlot slot = face.face->glyph;
    GlyphInfo& glyph = font->glyphs_[static_cast<size_t>(code)];
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // A blank glyph keeps the advance set above but takes no atlas room.
    if (glyph.width == 0 || glyph.height == 0) continue;
    // At penX 500 a glyph 11 wide still fits, leaving column 511 empty; one 12 wide starts a new
    // row below the tallest glyph of this one.
    if (penX + glyph.width + 1 > kAtlasWidth) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    glyph.atlasX = penX;
    glyph.atlasY = penY;
    penX += glyph.width + 1;
    rowHeight = std::max(rowHeight, glyph.height);
    auto& pixels = rendered[static_cast<size_t>(code)].pixels;
    pixels.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    for (int row = 0; row < glyph.height; ++row) {
      // Source rows are pitch bytes apart, which can differ from the glyph's width, while the copy
      // is packed tightly.
      const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (int col = 0; col < glyph.width; ++col) {
        uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Eight pixels share a byte, leftmost in the highest bit: column 10 is bit 5 of byte 1.
          value = ((src[col / 8] >> (7 - col % 8)) & 1) != 0 ? 255 : 0;
        } else {
          value = src[col];
        }
        pixels[static_cast<size_t>(row * glyph.width + col)] = value;
      }
    }
  }
  font->atlasWidth_ = kAtlasWidth;
  font->atlasHeight_ = penY + rowHeight + 1;
  font->atlas_.assign(static_cast<size_t>(font->atlasWidth_) * static_cast<size_t>(font->atlasHeight_), 0);
  for (size_t code = 0; code < 256; ++code) {
    const GlyphInfo& glyph = font->glyphs_[code];
    const auto& pixels = rendered[code].pixels;
    for (int row = 0; row < glyph.height && !pixels.empty(); ++row) {
      std::copy_n(pixels.begin() + row * glyph.width, glyph.width,
                  font->atlas_.begin() + (glyph.atlasY + row) * font->atlasWidth_ + glyph.atlasX);
    }
  }
  return font;
}

std::shared_ptr<TImageFont> TImageFont::StandIn(const std::shared_ptr<const TImageFont>& near,
                                                int pixelSize) {
  if (!near || near->pixelSize_ <= 0 || pixelSize <= 0) return nullptr;
  std::shared_ptr<TImageFont> font(new TImageFont());
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(near->pixelSize_);
  // Rounds to nearest: going from size 16 to 24, an advance of 9 becomes 13.5 and then 14.
  const auto scaled = [scale](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
  font->pixelSize_ = pixelSize;
  font->lineHeight_ = scaled(near->lineHeight_);
  font->ascender_ = scaled(near->ascender_);
  // The images stay where they are in the atlas; only where they go on the pen is scaled.
  font->glyphs_ = near->glyphs_;
  for (GlyphInfo& glyph : font->glyphs_) {
    glyph.bearingX = scaled(glyph.bearingX);
    glyph.bearingY = scaled(glyph.bearingY);
    glyph.advance = scaled(glyph.advance);
  }
  font->glyphScale_ = near->glyphScale_ * scale;
  font->atlasOwner_ = near->atlasOwner_ ? near->atlasOwner_ : near;
  font->data_ = near->data_;
  font->size_ = near->size_;
  font->smooth_ = near->smooth_;
  return font;
}

void TImageFont::Rasterise() {
  if (!IsStandIn()) return;
  const std::shared_ptr<TImageFont> exact = FromTrueType(data_, size_, pixelSize_, smooth_);
  if (!exact) return;
  *this = *exact;  // its Id too, which no cache has seen
}
