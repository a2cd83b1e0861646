// Damage tiles: marking, and joining the changed ones into rectangles.
#include "platform/frame/damage.h"

#include <algorithm>

#include "platform/frame/shape_hash.h"

namespace platform {
namespace {

// Finds what must be drawn again by comparing two grids of tile hashes, one for the frame being
// recorded and one for the frame shown. Reset sizes both grids, so it comes first; Clear seeds the
// recorded grid, marks fold into the seeds, and FindDirty turns differing tiles into pixel
// rectangles. BeginSteps and EndSteps bracket the building of a separate step list, which leaves
// the hashes alone.
constexpr size_t kMostDirtyRects = 16;

}  // namespace

void Damage::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounds up so that a partial tile at the edge counts: a width of 100 gives 115 >> 4 = 7 tiles,
  // the last 4 pixels wide.
  tilesX_ = (width + (1 << kTileShift) - 1) >> kTileShift;
  tilesY_ = (height + (1 << kTileShift) - 1) >> kTileShift;
  tiles_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
  shown_ = tiles_;
  stepOf_.assign(tiles_.size(), 0);
}

void Damage::BeginSteps(std::vector<TileStep>& steps) {
  steps.clear();
  steps_ = &steps;
}

void Damage::EndSteps() {
  // Zeroes only the entries this run used; one left over would send the next run's MarkStep to a
  // wrong place in its own list.
  for (const TileStep& s : *steps_) stepOf_[s.tile] = 0;
  steps_ = nullptr;
}

void Damage::Clear(uint8_t r, uint8_t g, uint8_t b) {
  const uint64_t seed = Combine(0x5eedULL, uint64_t{r} | (uint64_t{g} << 8) | (uint64_t{b} << 16));
  std::fill(tiles_.begin(), tiles_.end(), seed);
}

const std::vector<PixelBox>& Damage::FindDirty() {
  dirty_.clear();
  // Runs of changed tiles along each row; a run under one of the same columns extends it downwards.
  for (int ty = 0; ty < tilesY_; ++ty) {
    const size_t row = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
    for (int tx = 0; tx < tilesX_;) {
      if (tiles_[row + static_cast<size_t>(tx)] == shown_[row + static_cast<size_t>(tx)]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < tilesX_ && tiles_[row + static_cast<size_t>(tx)] != shown_[row + static_cast<size_t>(tx)]) {
        ++tx;
      }
      // Ends are exclusive: columns 2 to 4 changed in rows 0 and 1 give {2, 0, 5, 1}, which then
      // grows to {2, 0, 5, 2}.
      const auto above = std::find_if(dirty_.begin(), dirty_.end(), [&](const PixelBox& b) {
        return b.x0 == start && b.x1 == tx && b.y1 == ty;
      });
      if (above != dirty_.end()) {
        above->y1 = ty + 1;
      } else {
        dirty_.push_back({start, ty, tx, ty + 1});
      }
    }
  }
  if (dirty_.size() > kMostDirtyRects) {
    PixelBox all = dirty_.front();
    for (const PixelBox& b : dirty_) {
      all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    dirty_.assign(1, all);
  }
  // From tiles to pixels.
  for (PixelBox& b : dirty_) {
    b = {b.x0 << kTileShift, b.y0 << kTileShift, std::min(b.x1 << kTileShift, width_),
         std::min(b.y1 << kTileShift, height_)};
  }
  return dirty_;
}

}  // namespace platform
