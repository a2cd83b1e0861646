// The batcher: the overlap map, joining earlier batches, and handing full batches to the target.
#include "platform/frame/batcher.h"

#include <algorithm>

namespace platform {
namespace {

// An earlier batch is looked for among this many of the newest.
constexpr size_t kBatchLookBack = 8;

}  // namespace

void Batcher::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  latest_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  used_ = 0;
}

void Batcher::Begin(ReplayTarget* target, const PixelBox& area) {
  target_ = target;
  area_ = area;
  for (int y = area.y0; y < area.y1; ++y) {
    uint8_t* row = latest_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    std::fill(row + area.x0, row + area.x1, uint8_t{0});
  }
  used_ = 0;
}

Batch& Batcher::Join(uint8_t blend, void* texture, const PixelBox& box) {
  if (used_ >= kMostBatches) {
    Submit();
    Begin(target_, area_);
  }
  size_t chosen = used_;
  if (used_ > 0 && batches_[used_ - 1].blend == blend && batches_[used_ - 1].texture == texture) {
    // Nothing is drawn after the newest batch, so joining it is always in order: no need to look under the
    // box.
    chosen = used_ - 1;
  } else {
    // The newest batch that anything under the box is drawn in: the primitive must not come before it.
    uint8_t newest = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      const uint8_t* row = latest_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
      for (int x = box.x0; x < box.x1; ++x) newest = std::max(newest, row[x]);
    }
    for (size_t i = used_; i > 0 && used_ - i < kBatchLookBack && i >= newest; --i) {
      const Batch& b = batches_[i - 1];
      if (b.blend == blend && b.texture == texture) {
        chosen = i - 1;
        break;
      }
    }
  }
  if (chosen == used_) {
    if (batches_.size() <= used_) batches_.emplace_back();
    Batch& b = batches_[used_++];
    b.blend = blend;
    b.texture = texture;
  }
  const auto mark = static_cast<uint8_t>(chosen + 1);
  for (int y = box.y0; y < box.y1; ++y) {
    uint8_t* row = latest_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    std::fill(row + box.x0, row + box.x1, mark);
  }
  return batches_[chosen];
}

void Batcher::Submit() {
  for (size_t i = 0; i < used_; ++i) {
    Batch& b = batches_[i];
    if (!b.indices.empty()) target_->Draw(b);
    b.vertices.clear();
    b.indices.clear();
  }
  used_ = 0;
}

}  // namespace platform
