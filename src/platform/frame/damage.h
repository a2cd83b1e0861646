// Damage: per-tile hashes of the frame being recorded and of the one shown, and the rectangles that differ.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/pixel_box.h"

namespace platform {

// Each 16 x 16 tile of the window keeps a hash of every primitive that touches it, in order. Tiles whose hash
// differs from the frame shown last are dirty; they are joined into few rectangles.
//
// A tile's hash goes t -> t * kStep + h for each primitive's hash h: order-dependent, and composable, so what
// a run of primitives does to a tile is one multiply and add (a TileStep), however many touch it.
class Damage {
 public:
  static constexpr int kTileShift = 4;  // tiles of 16 x 16 pixels
  static constexpr uint64_t kStep = 0x9e3779b97f4a7c15ULL;

  // What a run of primitives does to one tile: t -> t * mul + add.
  struct TileStep {
    uint32_t tile = 0;
    uint64_t mul = 1;
    uint64_t add = 0;
  };

  // Sizes the tiles for a window of this size; nothing is shown yet.
  void Reset(int width, int height);
  // Starts a frame that begins with a clear in this colour.
  void Clear(uint8_t r, uint8_t g, uint8_t b);
  // Adds a primitive's hash to the tiles of `box`.
  void Mark(const PixelBox& box, uint64_t hash) {
    ForTiles(box, [&](size_t tile) { tiles_[tile] = tiles_[tile] * kStep + hash; });
  }
  // What marking these boxes with these hashes, in order, does to each tile: MarkStep for each, between
  // BeginSteps and EndSteps. Apply then marks them all at once.
  void BeginSteps(std::vector<TileStep>& steps);
  void MarkStep(const PixelBox& box, uint64_t hash) {
    ForTiles(box, [&](size_t tile) {
      uint32_t& at = stepOf_[tile];
      if (at == 0) {
        steps_->push_back({static_cast<uint32_t>(tile), 1, 0});
        at = static_cast<uint32_t>(steps_->size());
      }
      TileStep& step = (*steps_)[at - 1];
      step.mul *= kStep;
      step.add = step.add * kStep + hash;
    });
  }
  void EndSteps();
  void Apply(const std::vector<TileStep>& steps) {
    for (const TileStep& s : steps) tiles_[s.tile] = tiles_[s.tile] * s.mul + s.add;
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
  std::vector<TileStep>* steps_ = nullptr;  // being built
  std::vector<uint32_t> stepOf_;            // per tile: 1 + its step's index in steps_, 0 none

  // Calls visit(tile index) for each tile of the box (which lies inside the window).
  template <typename Visit>
  void ForTiles(const PixelBox& box, Visit visit) {
    const int tx0 = box.x0 >> kTileShift;
    const int tx1 = (box.x1 - 1) >> kTileShift;
    const int ty0 = box.y0 >> kTileShift;
    const int ty1 = (box.y1 - 1) >> kTileShift;
    for (int ty = ty0; ty <= ty1; ++ty) {
      const size_t row = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
      for (int tx = tx0; tx <= tx1; ++tx) visit(row + static_cast<size_t>(tx));
    }
  }
};

}  // namespace platform
