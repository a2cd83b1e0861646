// Boxes of whole window pixels, and the snapping and cutting that put a primitive's corners on them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Pixels from (x0, y0) up to but not including (x1, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Vertices go on whole pixels: GL rounds half-pixel edges differently in x and y.
inline float Snap(float v) { return std::floor(v + 0.5f); }

inline bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The part of the clip inside a window of this size; empty when none is.
inline PixelBox CutToWindow(const ClipRect& clip, int width, int height) {
  // In 64 bits: a viewport may be given with sizes near the int limits.
  const int64_t x0 = std::max<int64_t>(clip.x, 0);
  const int64_t y0 = std::max<int64_t>(clip.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{clip.x} + clip.w, width);
  const int64_t y1 = std::min<int64_t>(int64_t{clip.y} + clip.h, height);
  if (x1 <= x0 || y1 <= y0) return PixelBox{};
  return PixelBox{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// The part of `box` inside `area`.
inline PixelBox Intersect(const PixelBox& box, const PixelBox& area) {
  return {std::max(box.x0, area.x0), std::max(box.y0, area.y0), std::min(box.x1, area.x1),
          std::min(box.y1, area.y1)};
}

// The smallest box holding both (an empty box adds nothing).
inline PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Appends the parts of `box` that `hole` leaves: a band above and one below it as wide as the box, and the
// pieces either side of it between them. None when the hole covers the box.
inline void AppendOutside(const PixelBox& box, const PixelBox& hole, std::vector<PixelBox>& out) {
  const PixelBox cut = Intersect(box, hole);
  if (cut.Empty()) {
    out.push_back(box);
    return;
  }
  if (box.y0 < cut.y0) out.push_back({box.x0, box.y0, box.x1, cut.y0});
  if (box.x0 < cut.x0) out.push_back({box.x0, cut.y0, cut.x0, cut.y1});
  if (cut.x1 < box.x1) out.push_back({cut.x1, cut.y0, box.x1, cut.y1});
  if (cut.y1 < box.y1) out.push_back({box.x0, cut.y1, box.x1, box.y1});
}

}  // namespace platform
