// Replaying a frame record: which areas are drawn, what covers them, atlas cells, and batching primitives.
#include "platform/frame/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// Atlas cells: frames of at least this many primitives, areas of at least this many pixels.
constexpr size_t kCellsFromPrims = 64;
constexpr int kCellsFromArea = 128 * 128;
// Rectangles of at least this many pixels in an area are drawn only where nothing opaque later hides them
// (a board's background behind its cells), in at most kMostParts pieces.
constexpr int kUncoveredFromArea = 32 * 32;
constexpr size_t kMostParts = 64;
// Ovals of at least this many pixels are drawn from a mask in the atlas.
constexpr int kMaskFromArea = 32 * 32;
// The most batches one primitive joins: an oval from its mask, the box inside it and four parts around.
constexpr size_t kMostJoins = 5;

int Pixels(const PixelBox& box) { return (box.x1 - box.x0) * (box.y1 - box.y0); }

// The side of the oval mask that large ovals are stretched from while the window is dragged: larger than
// the largest highlight of a glass cell at 1920 x 1080, so that it is mostly drawn smaller.
constexpr int kOvalMaskSide = 512;

// A circle filling a square of side x side: its coverage of each texel, a byte a texel, smooth over a texel
// at the edge.
std::vector<uint8_t> OvalMask(int side) {
  std::vector<uint8_t> mask(static_cast<size_t>(side) * static_cast<size_t>(side));
  const float r = static_cast<float>(side) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      const float inside = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      mask[static_cast<size_t>(y * side + x)] = static_cast<uint8_t>(std::lround(inside * 255.0f));
    }
  }
  return mask;
}

}  // namespace

bool FrameRecord::Replay(bool targetShowsLast) {
  if (prims_.empty() && repeated_.empty() && !cleared_) return false;
  replayed_.clear();
  if (cells_.Full()) cells_.Empty();
  const PixelBox window{0, 0, width_, height_};
  const bool cells = reuse_ && prims_.size() + repeatedPrims_ >= kCellsFromPrims && CellTexture();
  // A rough frame is always drawn whole (it follows a new size); so is the exact one after it.
  const bool rough = cleared_ && reuse_ && roughNext_;
  if (!cleared_) {
    // More drawing on top of what is there.
    ReplayArea(window, false, cells, false);
  } else if (!reuse_ || !targetShowsLast || !trackDamage_ || rough || roughShown_) {
    ReplayArea(window, true, cells, rough);
  } else {
    for (const PixelBox& area : damage_.FindDirty()) {
      ReplayArea(area, true, cells && Pixels(area) >= kCellsFromArea, false);
    }
  }
  if (cleared_) {
    roughShown_ = rough;
    roughNext_ = false;
  }
  if (trackDamage_) damage_.Shown();
  const bool fromClear = cleared_;
  ForgetRecorded();
  cleared_ = false;
  return fromClear;
}

const std::vector<Primitive>& FrameRecord::PrimitivesFor(const PixelBox& area) {
  if (repeated_.empty()) return prims_;
  areaPrims_.clear();
  size_t own = 0;
  for (const Repeated& r : repeated_) {
    areaPrims_.insert(areaPrims_.end(), prims_.begin() + static_cast<std::ptrdiff_t>(own),
                      prims_.begin() + static_cast<std::ptrdiff_t>(r.before));
    own = r.before;
    const Group& group = groups_[r.slot];
    if (!Intersect(group.bounds, area).Empty()) {
      areaPrims_.insert(areaPrims_.end(), group.prims.begin(), group.prims.end());
    }
  }
  areaPrims_.insert(areaPrims_.end(), prims_.begin() + static_cast<std::ptrdiff_t>(own), prims_.end());
  return areaPrims_;
}

void FrameRecord::ReplayArea(const PixelBox& area, bool fill, bool cells, bool rough) {
  replayed_.push_back(area);
  const std::vector<Primitive>& prims = PrimitivesFor(area);
  const bool whole = area == PixelBox{0, 0, width_, height_};
  if (!whole) target_.Scissor(&area);
  screen_.Begin(&target_, area);
  // An opaque rectangle over the whole area hides the clear and everything drawn before it.
  size_t from = 0;
  for (size_t i = prims.size(); i-- > 0;) {
    const Primitive& p = prims[i];
    if (Opaque(p) && p.x0 <= area.x0 && p.y0 <= area.y0 && p.x1 >= area.x1 && p.y1 >= area.y1) {
      from = i;
      fill = false;
      break;
    }
  }
  if (fill && whole) {
    target_.ClearWindow(clearColour_[0], clearColour_[1], clearColour_[2]);
  } else if (fill) {
    const uint32_t rgba = uint32_t{clearColour_[0]} | (uint32_t{clearColour_[1]} << 8) |
                          (uint32_t{clearColour_[2]} << 16) | 0xFF000000u;
    AddQuad(screen_.Join(kBlendNone, nullptr, area), area, 0, 0, 0, 0, rgba);
  }
  cells_.PendingCells().clear();
  const size_t count = prims.size();
  // Draws what there is so far, atlas cells first, and starts the batches again.
  const auto drawSoFar = [&] {
    if (!cells_.PendingCells().empty()) {
      DrawPendingCells(prims);
      if (!whole) target_.Scissor(&area);
    }
    screen_.Submit();
    screen_.Begin(&target_, area);
  };
  // The place of a cell or mask in the atlas; a full atlas is emptied once what uses it has been drawn, never
  // left to the cells after.
  const auto place = [&](uint64_t key, int w, int h, const CellAtlas::Pending& cell, PixelBox& slot) {
    if (cells_.Place(key, w, h, cell, slot)) return true;
    if (!cells_.Full()) return false;
    drawSoFar();
    cells_.Empty();
    return cells_.Place(key, w, h, cell, slot);
  };
  for (size_t i = from; i < count;) {
    const Primitive& p = prims[i];
    const PixelBox bounds = p.Bounds();
    if (bounds.x1 <= area.x0 || bounds.x0 >= area.x1 || bounds.y1 <= area.y0 || bounds.y0 >= area.y1) {
      ++i;
      continue;
    }
    if (screen_.NearlyFull(kMostJoins)) drawSoFar();  // frees batch numbers
    if (cells) {
      const size_t end = CellEnd(prims, i);
      PixelBox slot;
      bool placed = false;
      CellRun run;
      if (end > i) {
        run = FindRun(prims, i, end, CellKey(prims, i, end));
        const Strip& strip = run.strip;
        const CellAtlas::Pending cell{i, end, {}, strip};
        const int w = p.cx1 - p.cx0 + (strip.count - 1) * strip.stepX;
        const int h = p.cy1 - p.cy0 + (strip.count - 1) * strip.stepY;
        placed = place(run.key, w, h, cell, slot);
      }
      if (placed) {
        const auto side = static_cast<float>(CellAtlas::kSide);
        const PixelBox box{p.cx0, p.cy0, p.cx0 + slot.x1 - slot.x0, p.cy0 + slot.y1 - slot.y0};
        // A strip is blended: its gaps are transparent, its cells opaque. A single cell is copied.
        AddQuad(
            screen_.Join(run.strip.count > 1 ? kBlendAlpha : kBlendNone, cellTexture_, Intersect(box, area)),
            box, static_cast<float>(slot.x0) / side, static_cast<float>(slot.y0) / side,
            static_cast<float>(slot.x1) / side, static_cast<float>(slot.y1) / side, 0xFFFFFFFFu);
        i = run.end;
        continue;
      }
    }
    if (rough && p.kind == PrimKind::kOval && p.blend != kBlendNone && Pixels(bounds) >= kMaskFromArea &&
        OvalTexture()) {
      // While the window is dragged, a new size every frame: no oval of this size has a mask, and its
      // polygon's thin triangles are what such a frame draws most slowly.
      BatchRoughOval(p, area);
      ++i;
      continue;
    }
    if (reuse_ && p.kind == PrimKind::kOval && Pixels(bounds) >= kMaskFromArea &&
        bounds.x1 - bounds.x0 <= CellAtlas::kSide && bounds.y1 - bounds.y0 <= CellAtlas::kSide &&
        (whole ? cellTexture_ != nullptr : CellTexture())) {
      // A large oval as one quad of its mask from the atlas, in its own colour and blend: the same pixels as
      // its polygon (which the mask was drawn from), and the rasteriser fills whole blocks of a quad where a
      // polygon's thin triangles cost it several times as much. Ovals alike in all but colour share a mask.
      // A whole window (the first frame at a new size, or the first once a drag through sizes ends) makes no
      // new mask, nor the atlas itself: drawing into the atlas holds the frame up until the mask is drawn,
      // which would cost more than the polygon (and the first frame is shown sooner without making it). The
      // frames after it, drawn where they changed, make the masks.
      PixelBox slot;
      const uint64_t key = MaskKey(p);
      if (whole ? cells_.Find(key, slot)
                : place(key, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0,
                        CellAtlas::Pending{i, i + 1, {}, {}, true}, slot)) {
        // The box wholly inside it is a plain rectangle, which costs the rasteriser less again than a
        // texture; only the rest comes from the mask, texel for pixel.
        const PixelBox inner = outliner_.InnerBox(outliner_.Outline(p));
        const auto side = static_cast<float>(CellAtlas::kSide);
        BatchOvalFromMask(p, {inner.x0 + p.cx0, inner.y0 + p.cy0, inner.x1 + p.cx0, inner.y1 + p.cy0}, area,
                          cellTexture_, {static_cast<float>(slot.x0 - bounds.x0), side},
                          {static_cast<float>(slot.y0 - bounds.y0), side});
        ++i;
        continue;
      }
    }
    if (reuse_ && p.kind == PrimKind::kRect) {
      const PixelBox cut = Intersect(bounds, area);
      if (Pixels(cut) >= kUncoveredFromArea && UncoveredParts(prims, i, cut)) {
        for (const PixelBox& part : parts_)
          AddQuad(screen_.Join(p.blend, nullptr, part), part, 0, 0, 0, 0, p.rgba);
        ++i;
        continue;
      }
    }
    BatchPrimitive(screen_, p, 0, 0, area);
    ++i;
  }
  if (!cells_.PendingCells().empty()) {
    DrawPendingCells(prims);
    if (!whole) target_.Scissor(&area);
  }
  screen_.Submit();
  if (!whole) target_.Scissor(nullptr);
}

void FrameRecord::BatchRoughOval(const Primitive& p, const PixelBox& area) {
  const OvalBox& o = p.oval;
  const float w = o.x1 - o.x0;
  const float h = o.y1 - o.y0;
  // The box inside the oval (half sides of its radii over the square root of 2), a pixel short of it on
  // every side, where the stretched mask is wholly opaque.
  constexpr float kInside = 0.70710678f / 2.0f;
  const float cx = (o.x0 + o.x1) / 2.0f;
  const float cy = (o.y0 + o.y1) / 2.0f;
  const PixelBox inner{
      static_cast<int>(std::ceil(cx - w * kInside)) + 1, static_cast<int>(std::ceil(cy - h * kInside)) + 1,
      static_cast<int>(std::floor(cx + w * kInside)) - 1, static_cast<int>(std::floor(cy + h * kInside)) - 1};
  BatchOvalFromMask(p, inner, area, ovalTexture_, {-o.x0, w}, {-o.y0, h});
}

void FrameRecord::BatchOvalFromMask(const Primitive& p, const PixelBox& inside, const PixelBox& area,
                                    void* texture, MaskAxis x, MaskAxis y) {
  const PixelBox bounds = p.Bounds();
  const PixelBox inner = Intersect(inside, bounds);
  parts_.clear();
  if (inner.Empty()) {
    parts_.push_back(bounds);
  } else {
    if (const PixelBox cut = Intersect(inner, area); !cut.Empty())
      AddQuad(screen_.Join(p.blend, nullptr, cut), inner, 0, 0, 0, 0, p.rgba);
    AppendOutside(bounds, inner, parts_);
  }
  const auto u = [&](int px) { return (static_cast<float>(px) + x.offset) / x.scale; };
  const auto v = [&](int py) { return (static_cast<float>(py) + y.offset) / y.scale; };
  for (const PixelBox& part : parts_) {
    const PixelBox cut = Intersect(part, area);
    if (cut.Empty()) continue;  // the area is drawn alone: what lies outside it is not drawn now
    AddQuad(screen_.Join(p.blend, texture, cut), part, u(part.x0), v(part.y0), u(part.x1), v(part.y1),
            p.rgba);
  }
}

bool FrameRecord::UncoveredParts(const std::vector<Primitive>& prims, size_t i, const PixelBox& cut) {
  parts_.assign(1, cut);
  for (size_t k = i + 1; k < prims.size() && !parts_.empty(); ++k) {
    const Primitive& q = prims[k];
    if (!Opaque(q) || Intersect(q.Bounds(), cut).Empty()) continue;
    partsSpare_.clear();
    for (const PixelBox& part : parts_) AppendOutside(part, q.Bounds(), partsSpare_);
    parts_.swap(partsSpare_);
    if (parts_.size() > kMostParts) return false;
  }
  return true;
}

void FrameRecord::BatchPrimitive(Batcher& batcher, const Primitive& p, int dx, int dy, const PixelBox& area) {
  const PixelBox moved{p.x0 + dx, p.y0 + dy, p.x1 + dx, p.y1 + dy};
  const PixelBox cut = Intersect(moved, area);
  switch (p.kind) {
    case PrimKind::kRect:
      AddQuad(batcher.Join(p.blend, nullptr, cut), moved, 0, 0, 0, 0, p.rgba);
      break;
    case PrimKind::kGlyph:
      AddQuad(batcher.Join(p.blend, frameTextures_[p.texture].texture, cut), moved, p.uv.u0, p.uv.v0, p.uv.u1,
              p.uv.v1, p.rgba);
      break;
    case PrimKind::kOval: {
      const std::vector<OutlinePoint>& outline = outliner_.Outline(p);
      if (outline.size() < 3) break;
      Batch& batch = batcher.Join(p.blend, nullptr, cut);
      const auto r = static_cast<uint8_t>(p.rgba);
      const auto g = static_cast<uint8_t>(p.rgba >> 8);
      const auto b = static_cast<uint8_t>(p.rgba >> 16);
      const auto a = static_cast<uint8_t>(p.rgba >> 24);
      // Whole-pixel moves of 1/256-grid points stay exact.
      const auto ox = static_cast<float>(p.cx0 + dx);
      const auto oy = static_cast<float>(p.cy0 + dy);
      const int base = static_cast<int>(batch.vertices.size());
      for (const OutlinePoint& v : outline) batch.vertices.push_back({v.x + ox, v.y + oy, r, g, b, a, 0, 0});
      for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) {
        batch.indices.push_back(base);
        batch.indices.push_back(base + k);
        batch.indices.push_back(base + k + 1);
      }
      break;
    }
  }
}

bool FrameRecord::CellTexture() {
  // Made when first needed: most programs never draw a frame large enough.
  if (cellTexture_ == nullptr && !cellTextureTried_) {
    cellTextureTried_ = true;
    cellTexture_ = target_.MakeCellTexture(CellAtlas::kSide);
    if (cellTexture_ != nullptr) {
      cellBatches_.Reset(CellAtlas::kSide, CellAtlas::kSide);
      cells_.Open();
    }
  }
  return cellTexture_ != nullptr;
}

bool FrameRecord::OvalTexture() {
  if (ovalTexture_ == nullptr && !ovalTextureTried_) {
    ovalTextureTried_ = true;
    ovalTexture_ = target_.MakeMaskTexture(kOvalMaskSide, OvalMask(kOvalMaskSide));
  }
  return ovalTexture_ != nullptr;
}

void FrameRecord::DrawPendingCells(const std::vector<Primitive>& prims) {
  target_.DrawInto(cellTexture_);
  cellBatches_.Begin(&target_, PixelBox{0, 0, CellAtlas::kSide, CellAtlas::kSide});
  for (const CellAtlas::Pending& cell : cells_.PendingCells()) {
    const Primitive& head = prims[cell.first];
    if (cell.mask) {
      // Cleared to transparent, then the oval in opaque white, moved into the slot by whole pixels.
      AddQuad(cellBatches_.Join(kBlendNone, nullptr, cell.slot), cell.slot, 0, 0, 0, 0, 0);
      Primitive white = head;
      white.rgba = 0xFFFFFFFFu;
      white.blend = kBlendNone;
      BatchPrimitive(cellBatches_, white, cell.slot.x0 - head.x0, cell.slot.y0 - head.y0, cell.slot);
      continue;
    }
    // A strip's slot is cleared to transparent first: what shows through its gaps is what is under it.
    const Strip& strip = cell.strip;
    if (strip.count > 1) AddQuad(cellBatches_.Join(kBlendNone, nullptr, cell.slot), cell.slot, 0, 0, 0, 0, 0);
    // Its cells all look alike: the first one's primitives are drawn at each place.
    for (int n = 0; n < strip.count; ++n) {
      const int dx = cell.slot.x0 + n * strip.stepX - head.cx0;
      const int dy = cell.slot.y0 + n * strip.stepY - head.cy0;
      const PixelBox place{head.cx0 + dx, head.cy0 + dy, head.cx1 + dx, head.cy1 + dy};
      for (size_t k = cell.first; k < cell.end; ++k) BatchPrimitive(cellBatches_, prims[k], dx, dy, place);
    }
  }
  cellBatches_.Submit();
  target_.DrawInto(nullptr);
  cells_.PendingCells().clear();
}

}  // namespace platform
