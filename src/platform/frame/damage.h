// Damage: per-tile hashes of the frame being recorded and of the one shown, and the rectangles that differ.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/pixel_box.h"
#include "platform/frame/shape_hash.h"

namespace platform {

// Each 16 x 16 tile of the window keeps a hash of every primitive that touches it, in order. Tiles whose hash
// differs from the frame shown last are dirty; they are joined into few rectangles.
class Damage {
 public:
  static constexpr int kTileShift = 4;  // tiles of 16 x 16 pixels

  // Sizes the tiles for a window of this size; nothing is shown yet.
  void Reset(int width, int height);
  // Starts a frame that begins with a clear in this colour.
  void Clear(uint8_t r, uint8_t g, uint8_t b);
  // Adds a primitive's hash to the tiles of `box`.
  void Mark(const PixelBox& box, uint64_t hash) {
    const int tx0 = box.x0 >> kTileShift;
    const int tx1 = (box.x1 - 1) >> kTileShift;
    const int ty0 = box.y0 >> kTileShift;
    const int ty1 = (box.y1 - 1) >> kTileShift;
    for (int ty = ty0; ty <= ty1; ++ty) {
      uint64_t* row = tiles_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
      for (int tx = tx0; tx <= tx1; ++tx) row[tx] = Combine(row[tx], hash);
    }
  }
  // The rectangles (in pixels) covering every tile that differs from the frame shown: few, at most 16, and
  // one around them all when there would be more. Valid until the next call.
  const std::vector<PixelBox>& FindDirty();
  // The recorded frame is now the one shown.
  void Shown() { shown_ = tiles_; }

 private:
  int width_ = 0;
  int height_ = 0;
  int tilesX_ = 0;
  int tilesY_ = 0;
  std::vector<uint64_t> tiles_;
  std::vector<uint64_t> shown_;
  std::vector<PixelBox> dirty_;
};

}  // namespace platform
