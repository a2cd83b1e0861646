// Recording a frame: primitives snapped to whole pixels, cut by their clip, hashed for damage and cells.
#include "platform/frame/frame_record.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/font.h"
#include "platform/frame/shape_hash.h"

namespace platform {
namespace {

// A primitive of this kind over the pixels `box` may touch, inside `clip`.
Primitive MakePrimitive(PrimKind kind, float x0, float y0, float x1, float y1, const PixelBox& clip,
                        uint32_t rgba, uint8_t blend) {
  Primitive p{};
  // The narrowing fits because callers have already cut the corners to the clip, which lies in a
  // window of at most 32767 pixels a side.
  p.x0 = static_cast<int16_t>(x0);
  p.y0 = static_cast<int16_t>(y0);
  p.x1 = static_cast<int16_t>(x1);
  p.y1 = static_cast<int16_t>(y1);
  p.cx0 = static_cast<int16_t>(clip.x0);
  p.cy0 = static_cast<int16_t>(clip.y0);
  p.cx1 = static_cast<int16_t>(clip.x1);
  p.cy1 = static_cast<int16_t>(clip.y1);
  p.rgba = rgba;
  p.kind = kind;
  p.blend = blend;
  return p;
}

}  // namespace

// Sizes are clamped to what the primitives' 16-bit coordinates can hold. The target is kept by
// reference and must outlive the record.
FrameRecord::FrameRecord(ReplayTarget& target, int width, int height, bool trackDamage)
    : target_(target),
      width_(std::clamp(width, 0, 32767)),
      height_(std::clamp(height, 0, 32767)),
      trackDamage_(trackDamage) {
  damage_.Reset(width_, height_);
  screen_.Reset(width_, height_);
}

void FrameRecord::Resize(int width, int height, bool rough) {
  roughNext_ = rough;
  width_ = std::clamp(width, 0, 32767);
  height_ = std::clamp(height, 0, 32767);
  ForgetRecorded();
  groups_.clear();
  groupOpen_ = false;
  lastClip_ = ClipRect{0, 0, -1, -1};
  damage_.Reset(width_, height_);
  screen_.Reset(width_, height_);
}

void FrameRecord::Clear(uint8_t r, uint8_t g, uint8_t b) {
  ForgetRecorded();  // whatever was recorded before is covered by the clear
  // Replay reads this flag: a cleared frame is drawn even with no primitives, and only a cleared
  // frame can be replayed by its dirty tiles alone.
  cleared_ = true;
  clearColour_ = {r, g, b};
  if (trackDamage_) damage_.Clear(r, g, b);
}

void FrameRecord::FillRect(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  // A negative size spans back from (x, y).
  const float x0 = std::max(Snap(std::min(x, x + w)), static_cast<float>(clip.x0));
  const float y0 = std::max(Snap(std::min(y, y + h)), static_cast<float>(clip.y0));
  const float x1 = std::min(Snap(std::max(x, x + w)), static_cast<float>(clip.x1));
  const float y1 = std::min(Snap(std::max(y, y + h)), static_cast<float>(clip.y1));
  // Rejects what the clip cuts away entirely; being negated, the test also rejects NaN.
  if (!(x1 > x0 && y1 > y0)) return;
  Primitive p = MakePrimitive(PrimKind::kRect, x0, y0, x1, y1, clip, ToRgba(state), ToBlend(state.blend));
  if (Invisible(p.rgba, p.blend)) return;
  // Edges are hashed relative to the clip's corner, so equal cells at different places share a
  // shape: 100 to 116 under a clip starting at 100 hashes as 0 to 16. DamageHash adds the clip's
  // position. The last argument to Style differs by kind: 1 here, 2 for ovals, 3 for glyphs.
  p.shape = Combine(Combine(0, Pack16(p.x0 - p.cx0, p.y0 - p.cy0, p.x1 - p.cx0, p.y1 - p.cy0)),
                    Style(p.rgba, p.blend, 1));
  Record(p);
}

void FrameRecord::FillOval(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  const float bx0 = Snap(std::min(x, x + w));
  const float by0 = Snap(std::min(y, y + h));
  const float bx1 = Snap(std::max(x, x + w));
  const float by1 = Snap(std::max(y, y + h));
  // Checked again because x + w can overflow to infinity even when both are finite, and the uncut
  // box is kept below.
  if (!Finite(bx0, by0, bx1, by1) || bx1 <= bx0 || by1 <= by0) return;
  const float x0 = std::max(bx0, static_cast<float>(clip.x0));
  const float y0 = std::max(by0, static_cast<float>(clip.y0));
  const float x1 = std::min(bx1, static_cast<float>(clip.x1));
  const float y1 = std::min(by1, static_cast<float>(clip.y1));
  if (!(x1 > x0 && y1 > y0)) return;
  Primitive p = MakePrimitive(PrimKind::kOval, x0, y0, x1, y1, clip, ToRgba(state), ToBlend(state.blend));
  // The uncut box is kept beside the cut bounds, since the curve depends on it: an oval from 0 to
  // 40 under a clip ending at 20 has bounds ending at 20 but still curves towards 40.
  p.oval = {bx0, by0, bx1, by1};
  if (Invisible(p.rgba, p.blend)) return;
  // The outline depends on the box and the clip; the pixels it may touch follow from them. The box is in
  // whole pixels, so moving it by the clip's corner is exact.
  const auto ox = static_cast<float>(clip.x0);
  const auto oy = static_cast<float>(clip.y0);
  uint64_t shape = Combine(0, Pack16(0, 0, clip.x1 - clip.x0, clip.y1 - clip.y0));
  shape = Combine(shape, Style(p.rgba, p.blend, 2));
  shape = Combine(shape, PackFloats(bx0 - ox, by0 - oy));
  p.shape = Combine(shape, PackFloats(bx1 - ox, by1 - oy));
  Record(p);
}

// Leaves groups_ alone, so the next frame can still repeat them, and leaves cleared_ to the
// callers: Clear sets it afterwards and Replay resets it.
void FrameRecord::ForgetRecorded() {
  prims_.clear();
  repeated_.clear();
  repeatedPrims_ = 0;
  frameTextures_.clear();
  groupFirst_ = 0;
  groupKey_ = 0;  // a group still open lost what it had recorded
}

// A hit stores only a slot number, so a slot must not be recorded anew in the same frame: the
// earlier reference would then draw the new contents. Only one group can be open, as there is a
// single set of slot, start and key.
bool FrameRecord::RepeatGroup(size_t slot, uint64_t key) {
  if (groups_.size() <= slot) groups_.resize(slot + 1);
  Group& group = groups_[slot];
  if (reuse_ && key != 0 && group.key == key) {
    if (trackDamage_) damage_.Apply(group.damage);
    // Notes the place in drawing order: with 5 primitives recorded so far, the group comes just
    // before prims_[5].
    repeated_.push_back({prims_.size(), slot});
    repeatedPrims_ += group.prims.size();
    return true;
  }
  // Stays 0 until EndGroup has stored the new contents, so a group spoiled by text or a clear
  // cannot match its old key.
  group.key = 0;
  groupOpen_ = true;
  groupSlot_ = slot;
  groupFirst_ = prims_.size();
  groupKey_ = reuse_ ? key : 0;  // without reuse nothing is repeated, so nothing is kept
  return false;
}

void FrameRecord::EndGroup() {
  if (!groupOpen_) return;
  groupOpen_ = false;
  if (groupKey_ == 0) return;  // never repeated: nothing to keep
  Group& group = groups_[groupSlot_];
  // Copies the primitives, which also stay in prims_ for this frame's replay.
  group.prims.assign(prims_.begin() + static_cast<std::ptrdiff_t>(groupFirst_), prims_.end());
  group.bounds = {};
  for (const Primitive& p : group.prims) group.bounds = Union(group.bounds, p.Bounds());
  if (trackDamage_) {
    // Record has already marked these primitives in the tiles. This only works out their joint
    // effect for later frames: hashes a then b turn t into t * kStep * kStep + a * kStep + b.
    damage_.BeginSteps(group.damage);
    for (const Primitive& p : group.prims) damage_.MarkStep(p.Bounds(), DamageHash(p));
    damage_.EndSteps();
  }
  group.key = groupKey_;
}

uint16_t FrameRecord::FrameTextureIndex(const TImageFont& font, void* texture) {
  const TImageFont& owner = font.AtlasOwner();  // a stand-in draws from its nearest font's texture
  for (size_t i = 0; i < frameTextures_.size(); ++i) {
    if (frameTextures_[i].texture == texture && frameTextures_[i].fontId == owner.Id()) {
      return static_cast<uint16_t>(i);
    }
  }
  frameTextures_.push_back({texture, owner.rendererData, owner.Id()});
  return static_cast<uint16_t>(frameTextures_.size() - 1);
}

void FrameRecord::DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx,
                             float sy, const DrawState& state) {
  groupKey_ = 0;  // glyphs name this frame's textures: a group with text is never repeated
  if (text.empty() || !Finite(x, y, sx, sy)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  const uint32_t rgba = ToRgba(state);
  const uint8_t blend = ToBlend(state.blend);
  if (Invisible(rgba, blend)) return;
  void* const texture = target_.FontTexture(font);
  if (texture == nullptr) return;
  if (frameTextures_.size() >= 0xFFFF) return;
  const uint16_t textureIndex = FrameTextureIndex(font, texture);

  const float atlasW = static_cast<float>(font.AtlasWidth());
  const float atlasH = static_cast<float>(font.AtlasHeight());
  const float baseline = y + static_cast<float>(font.Ascender()) * sy;
  // A stand-in's glyph images are drawn at its size: their texels scaled alike (by 1 for a font's own).
  const float imageX = sx * font.GlyphScale();
  const float imageY = sy * font.GlyphScale();
  float pen = x;
  for (const char ch : text) {
    const GlyphInfo& glyph = font.Glyph(static_cast<unsigned char>(ch));
    const float left = pen + static_cast<float>(glyph.bearingX) * sx;
    const float top = baseline - static_cast<float>(glyph.bearingY) * sy;
    pen += static_cast<float>(glyph.advance) * sx;
    if (glyph.width == 0 || glyph.height == 0) continue;

    float qx0 = Snap(left);
    float qy0 = Snap(top);
    float qx1 = Snap(left + static_cast<float>(glyph.width) * imageX);
    float qy1 = Snap(top + static_cast<float>(glyph.height) * imageY);
    float u0 = static_cast<float>(glyph.atlasX) / atlasW;
    float v0 = static_cast<float>(glyph.atlasY) / atlasH;
    float u1 = static_cast<float>(glyph.atlasX + glyph.width) / atlasW;
    float v1 = static_cast<float>(glyph.atlasY + glyph.height) / atlasH;
    // A negative scale mirrors the glyph: keep the quad's corners ordered and flip the texture instead.
    if (qx1 < qx0) {
      std::swap(qx0, qx1);
      std::swap(u0, u1);
    }
    if (qy1 < qy0) {
      std::swap(qy0, qy1);
      std::swap(v0, v1);
    }
    if (!(qx1 > qx0 && qy1 > qy0)) continue;

    // Clip the quad, moving its texture coordinates in proportion.
    const float cx0 = std::max(qx0, static_cast<float>(clip.x0));
    const float cy0 = std::max(qy0, static_cast<float>(clip.y0));
    const float cx1 = std::min(qx1, static_cast<float>(clip.x1));
    const float cy1 = std::min(qy1, static_cast<float>(clip.y1));
    if (!(cx1 > cx0 && cy1 > cy0)) continue;
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float w = qx1 - qx0;
    const float h = qy1 - qy0;
    Primitive p = MakePrimitive(PrimKind::kGlyph, cx0, cy0, cx1, cy1, clip, rgba, blend);
    p.texture = textureIndex;
    p.uv = {lerp(u0, u1, (cx0 - qx0) / w), lerp(v0, v1, (cy0 - qy0) / h), lerp(u0, u1, (cx1 - qx0) / w),
            lerp(v0, v1, (cy1 - qy0) / h)};
    uint64_t shape = Combine(0, Pack16(p.x0 - p.cx0, p.y0 - p.cy0, p.x1 - p.cx0, p.y1 - p.cy0));
    shape = Combine(shape, Style(p.rgba, p.blend, 3));
    shape = Combine(shape, font.Id());
    shape = Combine(shape, PackFloats(p.uv.u0, p.uv.v0));
    p.shape = Combine(shape, PackFloats(p.uv.u1, p.uv.v1));
    Record(p);
  }
}

}  // namespace platform
