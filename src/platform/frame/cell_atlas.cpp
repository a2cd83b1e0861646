// The cell atlas's bookkeeping: finding cells in a frame, keying them, packing them in rows.
#include "platform/frame/cell_atlas.h"

#include <algorithm>

#include "platform/frame/shape_hash.h"

namespace platform {
namespace {

// Cells of at most this side, in an atlas with this many keys.
constexpr int kCellMaxSide = 64;
constexpr size_t kAtlasKeys = 1024;  // a power of two; at most half of them are used
// Strips are of cells of at most this side, at most this long: a strip always fits an empty atlas.
constexpr int kStripCellMaxSide = 8;
constexpr int kStripMaxLength = 256;

}  // namespace

void CellAtlas::Open() {
  keys_.assign(kAtlasKeys, 0);
  slots_.assign(kAtlasKeys, PixelBox{});
}

void CellAtlas::Empty() {
  std::fill(keys_.begin(), keys_.end(), uint64_t{0});
  entries_ = 0;
  x_ = 0;
  y_ = 0;
  rowHeight_ = 0;
  full_ = false;
}

bool CellAtlas::Find(uint64_t key, PixelBox& slot) const {
  if (keys_.empty()) return false;
  for (size_t at = static_cast<size_t>(key) & (kAtlasKeys - 1); keys_[at] != 0;
       at = (at + 1) & (kAtlasKeys - 1)) {
    if (keys_[at] == key) {
      slot = slots_[at];
      return true;
    }
  }
  return false;
}

bool CellAtlas::Place(uint64_t key, int w, int h, const Pending& cell, PixelBox& slot) {
  size_t at = static_cast<size_t>(key) & (kAtlasKeys - 1);
  while (keys_[at] != 0) {
    if (keys_[at] == key) {
      slot = slots_[at];
      return true;
    }
    at = (at + 1) & (kAtlasKeys - 1);
  }
  if (full_ || entries_ >= kAtlasKeys / 2) {
    full_ = true;
    return false;
  }
  if (x_ + w > kSide) {
    x_ = 0;
    y_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (y_ + h > kSide) {
    full_ = true;
    return false;
  }
  slot = {x_, y_, x_ + w, y_ + h};
  x_ += w;
  rowHeight_ = std::max(rowHeight_, h);
  keys_[at] = key;
  slots_[at] = slot;
  ++entries_;
  pending_.push_back(cell);
  pending_.back().slot = slot;
  return true;
}

uint64_t MaskKey(const Primitive& p) {
  // The outline depends on the clip's size and the box relative to the clip's corner; the pixels it may
  // touch follow from them. The last word keeps masks apart from cells of the same shapes.
  const auto ox = static_cast<float>(p.cx0);
  const auto oy = static_cast<float>(p.cy0);
  uint64_t key = Combine(0, Pack16(p.cx1 - p.cx0, p.cy1 - p.cy0, p.x0 - p.cx0, p.y0 - p.cy0));
  key = Combine(key, PackFloats(p.oval.x0 - ox, p.oval.y0 - oy));
  key = Combine(key, PackFloats(p.oval.x1 - ox, p.oval.y1 - oy));
  key = Combine(key, Pack16(p.x1 - p.cx0, p.y1 - p.cy0, 0x6d61, 0x736b));
  return key == 0 ? 1 : key;
}

size_t CellEnd(const std::vector<Primitive>& prims, size_t i) {
  const Primitive& first = prims[i];
  // An opaque rectangle filling its clip: what comes after it in the clip does not depend on what is under.
  if (!Opaque(first)) return i;
  const PixelBox clip = first.Clip();
  if (!(first.Bounds() == clip) || clip.x1 - clip.x0 > kCellMaxSide || clip.y1 - clip.y0 > kCellMaxSide)
    return i;
  size_t end = i + 1;
  while (end < prims.size() && (prims[end].kind == PrimKind::kRect || prims[end].kind == PrimKind::kOval) &&
         prims[end].Clip() == clip) {
    ++end;
  }
  return end - i >= 2 ? end : i;
}

uint64_t CellKey(const std::vector<Primitive>& prims, size_t first, size_t end) {
  const Primitive& head = prims[first];
  // Every primitive of the cell has the cell's clip, and its shape is relative to that clip's corner.
  uint64_t key = Combine(0, Pack16(head.cx1 - head.cx0, head.cy1 - head.cy0, 0, 0));
  for (size_t k = first; k < end; ++k) key = Combine(key, prims[k].shape);
  return key == 0 ? 1 : key;
}

CellRun FindRun(const std::vector<Primitive>& prims, size_t first, size_t end, uint64_t key) {
  CellRun run{end, {}, key};
  Strip& strip = run.strip;
  const Primitive& head = prims[first];
  const int w = head.cx1 - head.cx0;
  const int h = head.cy1 - head.cy0;
  if (w > kStripCellMaxSide || h > kStripCellMaxSide) return run;
  int lastX = head.cx0;
  int lastY = head.cy0;
  for (;;) {
    const size_t next = CellEnd(prims, run.end);
    if (next == run.end) break;
    const Primitive& cell = prims[run.end];
    const int stepX = cell.cx0 - lastX;
    const int stepY = cell.cy0 - lastY;
    if (strip.count == 1) {
      // Straight down or along, clear of the cell before: the strip's cells never overlap.
      if (!((stepX == 0 && stepY >= h) || (stepY == 0 && stepX >= w))) break;
    } else if (stepX != strip.stepX || stepY != strip.stepY) {
      break;
    }
    if (cell.cx0 + w - head.cx0 > kStripMaxLength || cell.cy0 + h - head.cy0 > kStripMaxLength) break;
    if (CellKey(prims, run.end, next) != key) break;  // the key holds the size: same size, same look
    strip.stepX = stepX;
    strip.stepY = stepY;
    ++strip.count;
    run.end = next;
    lastX = cell.cx0;
    lastY = cell.cy0;
  }
  if (strip.count > 1) run.key = Combine(key, Pack16(strip.count, strip.stepX, strip.stepY, 1)) | 1;
  return run;
}

}  // namespace platform
