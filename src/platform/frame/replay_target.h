// What a frame record is replayed onto: the graphics side, which the record reaches only through this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/batch.h"
#include "platform/frame/pixel_box.h"

class TImageFont;

namespace platform {

// Textures are the target's own, opaque to the record. Calls come per text, per area and per batch, never
// per primitive.
class ReplayTarget {
 public:
  virtual ~ReplayTarget() = default;
  // The font's glyph atlas as a texture, made on first use; null when the font has no glyph images.
  virtual void* FontTexture(const TImageFont& font) = 0;
  // A texture of side x side to draw atlas cells into, drawn texel for pixel; null when the target cannot
  // draw into textures.
  virtual void* MakeCellTexture(int side) = 0;
  // A texture of side x side, white with this coverage (a byte a texel, row by row) as alpha, filtered
  // linearly when drawn at another size; null when it cannot be made.
  virtual void* MakeMaskTexture(int side, const std::vector<uint8_t>& coverage) = 0;
  // Draws into this texture from now on (null: the window). Lifts the scissor.
  virtual void DrawInto(void* texture) = 0;
  // Limits drawing to the area; null lifts the limit.
  virtual void Scissor(const PixelBox* area) = 0;
  // Fills the whole window, whatever the scissor.
  virtual void ClearWindow(uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual void Draw(const Batch& batch) = 0;
};

}  // namespace platform
