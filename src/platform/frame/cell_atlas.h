// The cell atlas's bookkeeping: which cells it holds and where, which are still to be drawn into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame/pixel_box.h"
#include "platform/frame/primitive.h"

namespace platform {

// In large frames, a run of primitives sharing one small clip that starts with an opaque rectangle covering
// the clip (a glass board cell) looks the same wherever it is drawn: it is drawn once into an atlas texture
// and copied from there, one textured quad per cell. Cells are found by their key, a hash of their shapes.
//
// Small cells of one look drawn one after another at a steady step (down a board's column) are a strip: the
// cells drawn into the atlas at that step with transparent gaps, and copied as one quad blended over what is
// under the gaps. On a large board a quad a cell costs the GL driver more than the cells' few pixels.
// How many cells alike a slot holds, and the step from one to the next (a single cell: one, no step).
struct Strip {
  int count = 1;
  int stepX = 0;
  int stepY = 0;
};

class CellAtlas {
 public:
  // The atlas texture's side.
  static constexpr int kSide = 512;

  // A cell placed in the atlas that has not been drawn there yet: primitives [first, end) of the frame,
  // drawn at each place of the strip; or, as a mask, the shape of the oval primitive `first` alone, opaque
  // white where it covers and transparent elsewhere.
  struct Pending {
    size_t first = 0;
    size_t end = 0;
    PixelBox slot;
    Strip strip;
    bool mask = false;
  };

  // Makes the key table (once the texture exists).
  void Open();
  // Forgets every cell: the atlas is drawn over from its corner again.
  void Empty();
  // Whether a cell could not be placed for want of room; cleared by Empty.
  bool Full() const { return full_; }
  // The place of a cell (or strip) of this key and size, found or newly taken (then `cell` is pending, in
  // that slot); false when the atlas is full.
  bool Place(uint64_t key, int w, int h, const Pending& cell, PixelBox& slot);
  // The place of a cell of this key already in the atlas; false when there is none.
  bool Find(uint64_t key, PixelBox& slot) const;
  std::vector<Pending>& PendingCells() { return pending_; }

 private:
  int x_ = 0;
  int y_ = 0;
  int rowHeight_ = 0;
  std::vector<uint64_t> keys_;  // open addressing: 0 empty
  std::vector<PixelBox> slots_;
  size_t entries_ = 0;
  std::vector<Pending> pending_;
  bool full_ = false;
};

// The key of the mask of oval primitive p: its outline relative to its clip, whatever its colour and blend.
uint64_t MaskKey(const Primitive& p);

// The end of the atlas cell starting at prims[i], or i when none starts there.
size_t CellEnd(const std::vector<Primitive>& prims, size_t i);
// The key of the cell of primitives [first, end): its size and its shapes, never 0.
uint64_t CellKey(const std::vector<Primitive>& prims, size_t first, size_t end);

// Cells of one look from prims[first] on, each right after the one before at one step: the strip they make.
struct CellRun {
  size_t end = 0;  // the end of the last cell's primitives
  Strip strip;
  uint64_t key = 0;  // the look of the whole strip (the first cell's key for a single cell)
};
// The run starting with the cell [first, end) of this key; a single cell when its cells are too large to be
// worth a strip or the next cell differs.
CellRun FindRun(const std::vector<Primitive>& prims, size_t first, size_t end, uint64_t key);

}  // namespace platform
