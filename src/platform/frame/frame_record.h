// The frame record: primitives recorded as they come, in plain data, and replayed when the frame is done.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame/batcher.h"
#include "platform/frame/cell_atlas.h"
#include "platform/frame/damage.h"
#include "platform/frame/oval_outline.h"
#include "platform/frame/pixel_box.h"
#include "platform/frame/primitive.h"
#include "platform/frame/replay_target.h"
#include "platform/frame/shape_hash.h"

namespace platform {

// Primitives are recorded as they come and replayed when the frame is finished, so that the frame can be
// compared with the one before it:
// - Damage. When the target still shows the last frame replayed, only the tiles whose hash changed (see
//   Damage) are drawn again, each run of them with a scissor: cleared to the clear colour, then every
//   primitive that touches it. A menu at rest draws nothing; a game draws the fading cells and little else.
// - Clipping happens here, not in the target (a clip change per primitive costs far more than the
//   arithmetic). Ellipses are polygons computed relative to their clip (see OvalOutliner).
// - Batches of one blend mode and texture (see Batcher), and atlas cells (see CellAtlas).
class FrameRecord {
 public:
  // A record for a window of this size, replayed onto `target`. With trackDamage, tiles are hashed so that
  // a frame can be replayed only where it changed.
  FrameRecord(ReplayTarget& target, int width, int height, bool trackDamage);

  void Clear(uint8_t r, uint8_t g, uint8_t b);
  void FillRect(float x, float y, float w, float h, const DrawState& state);
  void FillOval(float x, float y, float w, float h, const DrawState& state);
  // Text with its top-left at (x, y), glyphs scaled by (sx, sy): one textured quad per glyph.
  void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx, float sy,
                  const DrawState& state);

  // Groups: drawing that the caller can skip when it would record the same primitives as in the last frame.
  // The n-th group of a frame (`slot` n) is kept with its key; when the last frame's group of that slot was
  // recorded under the same key (never 0), RepeatGroup records its primitives again and returns true, and the
  // caller draws nothing. Otherwise the group is recorded as drawn, up to EndGroup. The key must stand for
  // every input of the group's primitives. A group with text, or cut by a clear, is never repeated.
  // A repeated group is not copied into the frame: the frame refers to it, its damage is marked a tile at a
  // time, and a replay of an area it does not touch passes over it whole.
  bool RepeatGroup(size_t slot, uint64_t key);
  void EndGroup();

  // Off: every frame is replayed whole and every primitive in place, as if the target kept nothing from the
  // frame before and no cell had been drawn before; no group is repeated.
  void SetReuse(bool on) { reuse_ = on; }
  bool Reuse() const { return reuse_; }

  // Draws what was recorded since the last call onto the target: whole, or, when the target still shows
  // the frame replayed last, only the tiles that changed. True when the frame began with a clear, so that
  // the target now shows it whole.
  bool Replay(bool targetShowsLast);
  // The areas drawn by the last Replay that had anything recorded to draw, in order (for tests).
  const std::vector<PixelBox>& ReplayedAreas() const { return replayed_; }

  // The target is now this size: nothing recorded or kept for the old one (groups, damage, the clip cut to
  // the window) is used again. The atlas stays: its cells look the same at any window size.
  // With `rough` (the window is being dragged through sizes, a new one every frame), the next frame may be
  // drawn more cheaply than exactly: large ovals from one mask stretched to their boxes. The frame after a
  // rough one is drawn whole and exactly, so that nothing rough stays on screen once the size holds.
  void Resize(int width, int height, bool rough = false);

  // Lets go of every texture the recorded frame holds (before the target that made them goes).
  void ReleaseTextures() { frameTextures_.clear(); }

 private:
  // A texture drawn from in this frame; the owner keeps it alive until the frame has been replayed.
  struct FrameTexture {
    void* texture = nullptr;
    std::shared_ptr<void> owner;
    uint64_t fontId = 0;
  };

  // The clip cut to the window (remembered for the next primitive, which usually has the same clip).
  PixelBox ClipBox(const ClipRect& clip) {
    if (clip == lastClip_) return lastClipBox_;
    lastClip_ = clip;
    lastClipBox_ = CutToWindow(clip, width_, height_);
    return lastClipBox_;
  }
  // Appends a primitive whose `shape` is set, and marks the tiles it touches.
  void Record(const Primitive& prim) {
    Mark(prim);
    prims_.push_back(prim);
  }
  void Mark(const Primitive& prim) {
    if (trackDamage_) damage_.Mark(prim.Bounds(), DamageHash(prim));
  }
  // What a primitive adds to the hash of each tile it touches.
  static uint64_t DamageHash(const Primitive& prim) {
    return Combine(prim.shape, Pack16(prim.cx0, prim.cy0, prim.cx1, prim.cy1));
  }
  uint16_t FrameTextureIndex(const TImageFont& font, void* texture);
  // Drops the frame recorded so far (after a replay, or under a clear).
  void ForgetRecorded();

  // The frame's primitives in order, repeated groups among them; where there are groups, only those that
  // may touch `area`.
  const std::vector<Primitive>& PrimitivesFor(const PixelBox& area);
  // Draws every recorded primitive that touches `area` (with a scissor on it when it is not the window),
  // after filling the area with the clear colour when `fill`; `cells` allows atlas cells.
  void ReplayArea(const PixelBox& area, bool fill, bool cells, bool rough);
  // Adds a large oval as the shared oval mask stretched to its box, the box well inside it a plain quad.
  void BatchRoughOval(const Primitive& p, const PixelBox& area);
  // Where a pixel column (or row) shows a mask: its texture coordinate is (pixel + offset) / scale.
  struct MaskAxis {
    float offset;
    float scale;
  };
  // Adds an oval as the plain box `inside` it (cut to its bounds) and the rest of its bounds from a mask.
  void BatchOvalFromMask(const Primitive& p, const PixelBox& inside, const PixelBox& area, void* texture,
                         MaskAxis x, MaskAxis y);
  // Adds one primitive to the batches, moved by (dx, dy) and cut to `area`.
  void BatchPrimitive(Batcher& batcher, const Primitive& p, int dx, int dy, const PixelBox& area);
  // The parts of prims[i] (a rectangle), cut to `cut`, that no opaque rectangle drawn after it hides, in
  // parts_; false when there would be too many to be worth it.
  bool UncoveredParts(const std::vector<Primitive>& prims, size_t i, const PixelBox& cut);
  // The cell texture, made on first use; false when the target cannot draw into textures.
  bool CellTexture();
  // The oval mask texture (an oval filling it, white on transparent), made on first use.
  bool OvalTexture();
  void DrawPendingCells(const std::vector<Primitive>& prims);

  ReplayTarget& target_;
  int width_ = 0;
  int height_ = 0;
  bool trackDamage_ = false;
  bool reuse_ = true;

  // The frame being recorded.
  ClipRect lastClip_{0, 0, -1, -1};
  PixelBox lastClipBox_;
  std::vector<Primitive> prims_;
  // Groups repeated in this frame: each comes before the primitive of prims_ at `before`.
  struct Repeated {
    size_t before = 0;
    size_t slot = 0;
  };
  std::vector<Repeated> repeated_;
  size_t repeatedPrims_ = 0;  // how many primitives they hold
  std::vector<FrameTexture> frameTextures_;
  bool cleared_ = false;     // the recording began with a clear
  bool roughNext_ = false;   // the next frame from a clear may be drawn roughly
  bool roughShown_ = false;  // the frame replayed last was drawn roughly
  std::array<uint8_t, 3> clearColour_{};
  Damage damage_;

  // Groups of the frames recorded so far, by slot; key 0: nothing to repeat.
  struct Group {
    uint64_t key = 0;
    std::vector<Primitive> prims;
    PixelBox bounds;                       // around every primitive's
    std::vector<Damage::TileStep> damage;  // what the primitives do to the tiles
  };
  std::vector<Group> groups_;
  bool groupOpen_ = false;
  size_t groupSlot_ = 0;
  size_t groupFirst_ = 0;  // the group's first primitive in prims_
  uint64_t groupKey_ = 0;  // 0 once the group can no longer be repeated

  // Replaying.
  std::vector<Primitive> areaPrims_;  // the primitives of the area being replayed, with repeated groups
  std::vector<PixelBox> replayed_;
  std::vector<PixelBox> parts_;
  std::vector<PixelBox> partsSpare_;
  Batcher screen_;
  Batcher cellBatches_;
  void* cellTexture_ = nullptr;
  bool cellTextureTried_ = false;
  void* ovalTexture_ = nullptr;
  bool ovalTextureTried_ = false;
  CellAtlas cells_;
  OvalOutliner outliner_;
};

}  // namespace platform
