// The real renderer: SDL_Renderer on its OpenGL driver, drawing only what changed since the last frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Destroys an SDL_Renderer (and with it every texture made on it).
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

// Primitives are recorded as they come and drawn when the frame is finished, so that the frame can be
// compared with the one before it:
// - Damage. Each 16 x 16 tile of the window keeps a hash of every primitive that touches it, in order. When
//   the back buffer still holds the last frame (see below), only the tiles whose hash changed are drawn
//   again, each run of them with a scissor: cleared to the clear colour, then every primitive that touches
//   it. A menu at rest draws nothing; a game draws the fading cells and little else.
// - The back buffer is kept where that is guaranteed: offscreen the window is an EGL pbuffer (presenting
//   does not touch it); on X11 with GLX_MESA_copy_sub_buffer frames are shown by copying the back buffer to
//   the window, which leaves it as it was. The first frame is shown by a buffer swap, after which the back
//   buffer is undefined, so the next frame is drawn whole. Elsewhere every frame is drawn whole.
// - Clipping happens here, not in SDL (a clip change per primitive costs far more than the arithmetic).
//   Ellipses are polygons with vertices on a 1/256-pixel grid, computed relative to their clip, so an
//   ellipse cut by a cell draws the same pixels wherever the cell is.
// - Batches. Primitives go to SDL_RenderGeometry in batches of one blend mode and texture. A primitive may
//   join an earlier batch of its kind when nothing drawn since then overlaps it (a map of the pixels'
//   latest batch decides), so a board whose cells alternate alpha and additive blending is two batches.
// - Cells. In large frames, a run of primitives sharing one small clip that starts with an opaque rectangle
//   covering the clip (a glass board cell) looks the same wherever it is drawn: it is drawn once into an
//   atlas texture and copied from there, one textured quad per cell.
class SdlRenderer final : public Renderer {
 public:
  // Takes over a renderer made for a window of this size; GL and GLX functions are found through SDL.
  SdlRenderer(SdlRendererHandle renderer, std::string name, int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Clear(uint8_t r, uint8_t g, uint8_t b) override;
  void FillRect(float x, float y, float w, float h, const DrawState& state) override;
  void FillOval(float x, float y, float w, float h, const DrawState& state) override;
  void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx, float sy,
                  const DrawState& state) override;
  void Finish() override;
  void Present() override;
  std::string Name() const override { return name_; }

  // Draws everything recorded so far and hands it to SDL (nothing waits for the GPU).
  void Flush();
  SDL_Renderer* Handle() const { return renderer_.get(); }

  // Off: every frame is drawn whole, cell by cell, and shown by a buffer swap, as if nothing were kept (to
  // compare pixels in tests).
  void SetShortcutsForTesting(bool on) { shortcuts_ = on; }
  // How frames reach the window: "pbuffer", "copy" (the back buffer kept) or "swap" (nothing kept).
  const char* PresentPathForTesting() const {
    return keep_ == Keep::kPbuffer ? "pbuffer" : keep_ == Keep::kCopy ? "copy" : "swap";
  }

 private:
  // How the back buffer fares when a frame is shown.
  enum class Keep { kNothing, kPbuffer, kCopy };
  enum class Kind : uint8_t { kRect, kOval, kGlyph };
  // Blend modes of batches: the game's two, and a plain copy for clearing and for atlas cells.
  enum Blend : uint8_t { kBlendAlpha, kBlendAdd, kBlendNone };

  // Pixels from (x0, y0) up to but not including (x1, y1).
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
  };

  // One recorded primitive.
  struct Prim {
    int16_t x0, y0, x1, y1;      // the pixels it may touch: its box cut by its clip
    int16_t cx0, cy0, cx1, cy1;  // its clip, cut by the window
    uint32_t rgba;               // colour and alpha as drawn
    Kind kind;
    uint8_t blend;
    uint16_t texture;  // glyphs: index into frameTextures_
    float a, b, c, d;  // ovals: the box in whole pixels; glyphs: texture coordinates u0, v0, u1, v1
    uint64_t shape;    // hash of everything drawn, relative to the clip's corner
    PixelBox Bounds() const { return {x0, y0, x1, y1}; }
    PixelBox Clip() const { return {cx0, cy0, cx1, cy1}; }
  };

  // A texture drawn from in this frame; the owner keeps it alive until the frame has been drawn.
  struct FrameTexture {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<void> owner;
    uint64_t fontId = 0;
  };

  // Batches being filled for one target, with the map that decides which batch a primitive may join.
  struct Batch {
    uint8_t blend = kBlendAlpha;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  class BatchSet {
   public:
    void Reset(int width, int height);
    // Starts collecting for primitives drawn inside `area` by this renderer.
    void Begin(SDL_Renderer* renderer, const PixelBox& area);
    // The batch a primitive covering `box` (inside the area) is added to.
    Batch& Join(uint8_t blend, SDL_Texture* texture, const PixelBox& box);
    // Draws the batches in order and empties them.
    void Submit();
    // Whether the next primitive could make the set draw itself to free batch numbers (atlas cells must be
    // drawn before that happens).
    bool NearlyFull() const;

   private:
    PixelBox area_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> latest_;  // per pixel: 1 + the index of the last batch drawing there, 0 none
    std::vector<Batch> batches_;   // the first used_ are in use; the rest keep their memory
    size_t used_ = 0;
    SDL_Renderer* renderer_ = nullptr;
  };

  // A point of an ellipse outline while it is being cut, relative to the clip's corner.
  struct Point {
    double x = 0, y = 0;
  };

  // An atlas cell: a run of primitives drawn once into the atlas at `slot`.
  struct CellDraw {
    size_t first = 0;
    size_t end = 0;
    PixelBox slot;
  };

  // The clip cut to the window (remembered for the next primitive, which usually has the same clip).
  PixelBox ClipBox(const ClipRect& clip);
  PixelBox CutToWindow(const ClipRect& clip) const;
  // Appends a primitive whose `shape` is set, and marks the tiles it touches.
  void Record(const Prim& prim);
  void RecordTiles(const PixelBox& box, uint64_t hash);
  uint16_t FrameTextureIndex(const TImageFont& font, SDL_Texture* texture);
  // The font's atlas as a texture of this renderer, uploaded on first use; null when it has no glyphs.
  SDL_Texture* FontTexture(const TImageFont& font);

  // Draws what was recorded since the last call: whole, or only the tiles that changed.
  void Resolve();
  // Draws every recorded primitive that touches `area` (with a scissor on it when it is not the window),
  // after filling the area with the clear colour when `fill`; `cells` allows atlas cells.
  void DrawArea(const PixelBox& area, bool fill, bool cells);
  // Adds one primitive to the batches, moved by (dx, dy) and cut to `area`.
  void Emit(BatchSet& set, const Prim& p, int dx, int dy, const PixelBox& area);
  void AddQuad(Batch& batch, const PixelBox& box, float u0, float v0, float u1, float v1, uint32_t rgba);
  // The end of the atlas cell starting at prims_[i], or i when none starts there.
  size_t CellEnd(size_t i) const;
  uint64_t CellKey(size_t first, size_t end) const;
  // The atlas place of a cell of this key and size, drawing it there first when it is new; false when
  // the atlas is full.
  bool CellSlot(uint64_t key, int w, int h, size_t first, size_t end, PixelBox& slot);
  void DrawPendingCells();
  // The outline of the ellipse of prim p relative to its clip's corner, cut to the clip, on the 1/256 grid.
  const std::vector<SDL_FPoint>& OvalOutline(const Prim& p);
  const std::vector<Point>& UnitCircle(int segments);
  // Joins the dirty tiles into few rectangles, in dirty_.
  void FindDirty();
  // The atlas, made on first use; false when the renderer cannot draw into textures.
  bool Atlas();
  void ResetAtlas();
  void PresentCopy();

  // Lives exactly as long as the SDL renderer. Font textures hold a weak reference to it: a font destroys
  // its texture only while the renderer that made it exists (SDL_DestroyRenderer frees the others).
  std::shared_ptr<int> life_;
  SdlRendererHandle renderer_;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  void (*glFinish_)() = nullptr;

  // Presenting and the back buffer.
  Keep keep_ = Keep::kNothing;
  void* glxDisplay_ = nullptr;
  unsigned long glxDrawable_ = 0;
  void (*copySubBuffer_)(void*, unsigned long, int, int, int, int) = nullptr;
  bool swapped_ = false;      // a frame has been shown by swapping buffers
  bool bufferValid_ = false;  // the back buffer holds what shownTiles_ describe
  bool shortcuts_ = true;

  // The frame being recorded.
  ClipRect lastClip_{0, 0, -1, -1};
  PixelBox lastClipBox_;
  std::vector<Prim> prims_;
  std::vector<FrameTexture> frameTextures_;
  bool cleared_ = false;  // the recording began with a clear
  std::array<uint8_t, 3> clearColour_{};

  // Damage: per-tile hashes of what is being recorded and of what the back buffer shows.
  int tilesX_ = 0;
  int tilesY_ = 0;
  std::vector<uint64_t> tiles_;
  std::vector<uint64_t> shownTiles_;
  std::vector<PixelBox> dirty_;

  // Drawing.
  BatchSet screen_;
  BatchSet atlasBatches_;
  SDL_Texture* atlas_ = nullptr;
  int atlasX_ = 0;
  int atlasY_ = 0;
  int atlasRowH_ = 0;
  std::vector<uint64_t> atlasKeys_;  // open addressing: 0 empty
  std::vector<PixelBox> atlasSlots_;
  size_t atlasEntries_ = 0;
  std::vector<CellDraw> pendingCells_;
  bool atlasFull_ = false;
  bool atlasTried_ = false;
  std::vector<std::vector<Point>> unitCircles_;  // by segments / 4
  std::vector<Point> cut_;
  std::vector<Point> scratch_;
  std::vector<SDL_FPoint> outline_;
};

}  // namespace platform
