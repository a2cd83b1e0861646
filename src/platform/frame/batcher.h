// The batcher: primitives of one target area into few batches, in an order that draws the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame/batch.h"
#include "platform/frame/pixel_box.h"
#include "platform/frame/replay_target.h"

namespace platform {

// A primitive may join an earlier batch of its kind when nothing drawn since then overlaps it: a map of each
// pixel's latest batch decides. So a board whose cells alternate alpha and additive blending is two batches.
class Batcher {
 public:
  // Sizes the map for a target of this size.
  void Reset(int width, int height);
  // Starts collecting for primitives drawn inside `area`, to be drawn on `target`.
  void Begin(ReplayTarget* target, const PixelBox& area);
  // The batch a primitive covering `box` (inside the area) is added to.
  Batch& Join(uint8_t blend, void* texture, const PixelBox& box);
  // Draws the batches in order and empties them.
  void Submit();
  // Whether the next primitive, joining up to `joins` batches, could make the batcher draw itself to free
  // batch numbers (atlas cells must be drawn before that happens).
  bool NearlyFull(size_t joins) const { return used_ + joins >= kMostBatches; }

 private:
  // Batch numbers are bytes in the overlap map; a set this full is drawn and started again.
  static constexpr size_t kMostBatches = 250;

  PixelBox area_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> latest_;  // per pixel: 1 + the index of the last batch drawing there, 0 none
  std::vector<Batch> batches_;   // the first used_ are in use; the rest keep their memory
  size_t used_ = 0;
  ReplayTarget* target_ = nullptr;
};

}  // namespace platform
