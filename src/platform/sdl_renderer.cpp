// The OpenGL renderer: recorded frames, drawn again only where they changed, in few SDL_RenderGeometry calls.
#include "platform/sdl_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>

#include "platform/font.h"

namespace platform {
namespace {

constexpr int kTileShift = 4;  // damage is tracked in 16 x 16 tiles
constexpr size_t kMostDirtyRects = 16;
// Atlas cells: frames of at least this many primitives, areas of at least this many pixels, cells of at
// most this side, in an atlas of this side with this many keys.
constexpr size_t kCellsFromPrims = 64;
constexpr int kCellsFromArea = 128 * 128;
constexpr int kCellMaxSide = 64;
constexpr int kAtlasSide = 256;
constexpr size_t kAtlasKeys = 1024;  // a power of two; at most half of them are used
// Batch numbers are bytes in the overlap map; a set this full is drawn and started again.
constexpr size_t kMostBatches = 250;
// An earlier batch is looked for among this many of the newest.
constexpr size_t kBatchLookBack = 8;

// A font's atlas uploaded to one renderer. Kept in the font's rendererData, so it goes with the font.
struct FontTextureHolder {
  SDL_Texture* texture = nullptr;
  std::weak_ptr<int> renderer;  // the life token of the renderer that owns the texture

  FontTextureHolder(SDL_Texture* t, std::weak_ptr<int> owner) : texture(t), renderer(std::move(owner)) {}
  ~FontTextureHolder() {
    // Once the renderer is gone, SDL has already freed the texture with it.
    if (!renderer.expired()) SDL_DestroyTexture(texture);
  }
  FontTextureHolder(const FontTextureHolder&) = delete;
  FontTextureHolder& operator=(const FontTextureHolder&) = delete;
};

// Vertices go on whole pixels: GL rounds half-pixel edges differently in x and y.
float Snap(float v) { return std::floor(v + 0.5f); }

bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

uint8_t ToBlend(int blend) {
  // Only alpha and light blending exist in the game; anything else is treated as alpha blending.
  return blend == LIGHTBLEND ? 1 : 0;
}

SDL_BlendMode ToSdlBlend(uint8_t blend) {
  switch (blend) {
    case 1:
      return SDL_BLENDMODE_ADD;
    case 2:
      return SDL_BLENDMODE_NONE;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// Colour and alpha as drawn: red in the low byte, alpha in the high one.
uint32_t ToRgba(const DrawState& state) {
  const auto a = static_cast<uint32_t>(std::lround(state.alpha * 255.0f));
  return uint32_t{state.r} | (uint32_t{state.g} << 8) | (uint32_t{state.b} << 16) | (a << 24);
}

SDL_Color ToSdlColor(uint32_t rgba) {
  return SDL_Color{static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
                   static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24)};
}

// Whether drawing in this colour and blend changes nothing: no alpha, or adding black.
bool Invisible(uint32_t rgba, uint8_t blend) {
  return (rgba >> 24) == 0 || (blend == 1 && (rgba & 0xFFFFFFu) == 0);
}

// 64-bit hashing for change detection (not against adversaries): one multiply per word, order-dependent.
uint64_t Combine(uint64_t h, uint64_t v) {
  h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
  return h ^ (h >> 32);
}
uint64_t Pack16(int a, int b, int c, int d) {
  return uint64_t{static_cast<uint16_t>(a)} | (uint64_t{static_cast<uint16_t>(b)} << 16) |
         (uint64_t{static_cast<uint16_t>(c)} << 32) | (uint64_t{static_cast<uint16_t>(d)} << 48);
}
uint64_t PackFloats(float a, float b) {
  return uint64_t{std::bit_cast<uint32_t>(a)} | (uint64_t{std::bit_cast<uint32_t>(b)} << 32);
}
uint64_t Style(uint32_t rgba, uint8_t blend, int kind) {
  return uint64_t{rgba} | (uint64_t{blend} << 32) | (uint64_t(kind) << 40);
}

// Keeps the part of a convex polygon on one side of an axis-aligned line (one step of Sutherland-Hodgman):
// the side where the x (or y) coordinate is at least `bound` when keepGreater, at most it otherwise.
template <typename P>
void ClipEdge(const std::vector<P>& in, std::vector<P>& out, bool alongX, double bound, bool keepGreater) {
  out.clear();
  const auto coord = [alongX](const P& p) { return alongX ? p.x : p.y; };
  const auto inside = [&](const P& p) { return keepGreater ? coord(p) >= bound : coord(p) <= bound; };
  for (size_t i = 0; i < in.size(); ++i) {
    const P& a = in[i];
    const P& b = in[(i + 1) % in.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      const double t = (bound - coord(a)) / (coord(b) - coord(a));
      P cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      (alongX ? cut.x : cut.y) = bound;  // exactly on the edge, whatever the rounding of t
      out.push_back(cut);
    }
  }
}

// On the 1/256-pixel grid: exactly representable, so moving by whole pixels keeps every vertex exact.
double OnGrid(double v) { return std::round(v * 256.0) / 256.0; }

}  // namespace

// --- batches ----------------------------------------------------------------------------------------------

void SdlRenderer::BatchSet::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  latest_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  used_ = 0;
}

void SdlRenderer::BatchSet::Begin(SDL_Renderer* renderer, const PixelBox& area) {
  renderer_ = renderer;
  area_ = area;
  for (int y = area.y0; y < area.y1; ++y) {
    uint8_t* row = latest_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    std::fill(row + area.x0, row + area.x1, uint8_t{0});
  }
  used_ = 0;
}

SdlRenderer::Batch& SdlRenderer::BatchSet::Join(uint8_t blend, SDL_Texture* texture, const PixelBox& box) {
  if (used_ >= kMostBatches) {
    Submit();
    Begin(renderer_, area_);
  }
  // The newest batch that anything under the box is drawn in: the primitive must not come before it.
  uint8_t newest = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    const uint8_t* row = latest_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    for (int x = box.x0; x < box.x1; ++x) newest = std::max(newest, row[x]);
  }
  size_t chosen = used_;
  for (size_t i = used_; i > 0 && used_ - i < kBatchLookBack && i >= newest; --i) {
    const Batch& b = batches_[i - 1];
    if (b.blend == blend && b.texture == texture) {
      chosen = i - 1;
      break;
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

bool SdlRenderer::BatchSet::NearlyFull() const { return used_ + 1 >= kMostBatches; }

void SdlRenderer::BatchSet::Submit() {
  for (size_t i = 0; i < used_; ++i) {
    Batch& b = batches_[i];
    if (!b.indices.empty()) {
      const SDL_BlendMode mode = ToSdlBlend(b.blend);
      if (b.texture != nullptr) {
        SDL_SetTextureBlendMode(b.texture, mode);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
      }
      SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                         b.indices.data(), static_cast<int>(b.indices.size()));
    }
    b.vertices.clear();
    b.indices.clear();
  }
  used_ = 0;
}

// --- set-up -----------------------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SdlRendererHandle renderer, std::string name, int width, int height)
    : life_(std::make_shared<int>(0)),
      renderer_(std::move(renderer)),
      name_(std::move(name)),
      width_(std::clamp(width, 0, 32767)),
      height_(std::clamp(height, 0, 32767)) {
  // The GL library is loaded by now (the renderer runs on it), so GL functions can be looked up.
  if (void* const finish = SDL_GL_GetProcAddress("glFinish"))
    glFinish_ = reinterpret_cast<void (*)()>(finish);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);

  tilesX_ = (width_ + (1 << kTileShift) - 1) >> kTileShift;
  tilesY_ = (height_ + (1 << kTileShift) - 1) >> kTileShift;
  tiles_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
  shownTiles_ = tiles_;
  screen_.Reset(width_, height_);

  // Which presenting keeps the back buffer (see the class comment).
  const char* const driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
    keep_ = Keep::kPbuffer;
  } else if (driver != nullptr && std::strcmp(driver, "x11") == 0 && name_ == "opengl") {
    using GetPointer = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    const auto getDisplay = reinterpret_cast<GetPointer>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto getContext = reinterpret_cast<GetPointer>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto getDrawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    const auto queryExtensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    void* const display = getDisplay != nullptr ? getDisplay() : nullptr;
    void* const context = getContext != nullptr ? getContext() : nullptr;
    if (display != nullptr && context != nullptr && getDrawable != nullptr && queryContext != nullptr &&
        queryExtensions != nullptr && copy != nullptr) {
      constexpr int kGlxScreen = 0x800C;
      int screen = 0;
      queryContext(display, context, kGlxScreen, &screen);
      const char* const list = queryExtensions(display, screen);
      const std::string extensions = std::string(" ") + (list != nullptr ? list : "") + " ";
      if (extensions.find(" GLX_MESA_copy_sub_buffer ") != std::string::npos) {
        keep_ = Keep::kCopy;
        glxDisplay_ = display;
        glxDrawable_ = getDrawable();
        copySubBuffer_ = copy;
      }
    }
  }
}

SdlRenderer::~SdlRenderer() {
  // Recorded glyphs may hold the last reference to a font's texture: release it while the renderer exists.
  frameTextures_.clear();
  life_.reset();
  renderer_.reset();
}

SdlRenderer::PixelBox SdlRenderer::ClipBox(const ClipRect& clip) {
  // Runs of primitives share their clip (a board cell's, or the whole window).
  if (clip == lastClip_) return lastClipBox_;
  lastClip_ = clip;
  lastClipBox_ = CutToWindow(clip);
  return lastClipBox_;
}

SdlRenderer::PixelBox SdlRenderer::CutToWindow(const ClipRect& clip) const {
  // In 64 bits: a viewport may be given with sizes near the int limits.
  const int64_t x0 = std::max<int64_t>(clip.x, 0);
  const int64_t y0 = std::max<int64_t>(clip.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{clip.x} + clip.w, width_);
  const int64_t y1 = std::min<int64_t>(int64_t{clip.y} + clip.h, height_);
  if (x1 <= x0 || y1 <= y0) return PixelBox{};
  return PixelBox{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// --- recording --------------------------------------------------------------------------------------------

void SdlRenderer::Record(const Prim& prim) {
  if (keep_ != Keep::kNothing) {
    RecordTiles(prim.Bounds(), Combine(prim.shape, Pack16(prim.cx0, prim.cy0, prim.cx1, prim.cy1)));
  }
  prims_.push_back(prim);
}

void SdlRenderer::RecordTiles(const PixelBox& box, uint64_t hash) {
  const int tx0 = box.x0 >> kTileShift;
  const int tx1 = (box.x1 - 1) >> kTileShift;
  const int ty0 = box.y0 >> kTileShift;
  const int ty1 = (box.y1 - 1) >> kTileShift;
  for (int ty = ty0; ty <= ty1; ++ty) {
    uint64_t* row = tiles_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
    for (int tx = tx0; tx <= tx1; ++tx) row[tx] = Combine(row[tx], hash);
  }
}

void SdlRenderer::Clear(uint8_t r, uint8_t g, uint8_t b) {
  // Whatever was recorded before is covered by the clear.
  prims_.clear();
  frameTextures_.clear();
  cleared_ = true;
  clearColour_ = {r, g, b};
  if (keep_ != Keep::kNothing) {
    const uint64_t seed = Combine(0x5eedULL, uint64_t{r} | (uint64_t{g} << 8) | (uint64_t{b} << 16));
    std::fill(tiles_.begin(), tiles_.end(), seed);
  }
}

void SdlRenderer::FillRect(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  // A negative size spans back from (x, y).
  const float x0 = std::max(Snap(std::min(x, x + w)), static_cast<float>(clip.x0));
  const float y0 = std::max(Snap(std::min(y, y + h)), static_cast<float>(clip.y0));
  const float x1 = std::min(Snap(std::max(x, x + w)), static_cast<float>(clip.x1));
  const float y1 = std::min(Snap(std::max(y, y + h)), static_cast<float>(clip.y1));
  if (!(x1 > x0 && y1 > y0)) return;
  Prim p{};
  p.x0 = static_cast<int16_t>(x0);
  p.y0 = static_cast<int16_t>(y0);
  p.x1 = static_cast<int16_t>(x1);
  p.y1 = static_cast<int16_t>(y1);
  p.cx0 = static_cast<int16_t>(clip.x0);
  p.cy0 = static_cast<int16_t>(clip.y0);
  p.cx1 = static_cast<int16_t>(clip.x1);
  p.cy1 = static_cast<int16_t>(clip.y1);
  p.rgba = ToRgba(state);
  p.kind = Kind::kRect;
  p.blend = ToBlend(state.blend);
  if (Invisible(p.rgba, p.blend)) return;
  p.shape = Combine(Combine(0, Pack16(p.x0 - p.cx0, p.y0 - p.cy0, p.x1 - p.cx0, p.y1 - p.cy0)),
                    Style(p.rgba, p.blend, 1));
  Record(p);
}

void SdlRenderer::FillOval(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  const float bx0 = Snap(std::min(x, x + w));
  const float by0 = Snap(std::min(y, y + h));
  const float bx1 = Snap(std::max(x, x + w));
  const float by1 = Snap(std::max(y, y + h));
  if (!Finite(bx0, by0, bx1, by1) || bx1 <= bx0 || by1 <= by0) return;
  const float x0 = std::max(bx0, static_cast<float>(clip.x0));
  const float y0 = std::max(by0, static_cast<float>(clip.y0));
  const float x1 = std::min(bx1, static_cast<float>(clip.x1));
  const float y1 = std::min(by1, static_cast<float>(clip.y1));
  if (!(x1 > x0 && y1 > y0)) return;
  Prim p{};
  p.x0 = static_cast<int16_t>(x0);
  p.y0 = static_cast<int16_t>(y0);
  p.x1 = static_cast<int16_t>(x1);
  p.y1 = static_cast<int16_t>(y1);
  p.cx0 = static_cast<int16_t>(clip.x0);
  p.cy0 = static_cast<int16_t>(clip.y0);
  p.cx1 = static_cast<int16_t>(clip.x1);
  p.cy1 = static_cast<int16_t>(clip.y1);
  p.rgba = ToRgba(state);
  p.kind = Kind::kOval;
  p.blend = ToBlend(state.blend);
  p.a = bx0;
  p.b = by0;
  p.c = bx1;
  p.d = by1;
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

SDL_Texture* SdlRenderer::FontTexture(const TImageFont& font) {
  // Only this renderer stores anything in rendererData, so the slot holds a FontTextureHolder or nothing.
  if (const auto* holder = static_cast<const FontTextureHolder*>(font.rendererData.get())) {
    if (holder->renderer.lock() == life_) return holder->texture;
  }
  const int w = font.AtlasWidth();
  const int h = font.AtlasHeight();
  if (w <= 0 || h <= 0) return nullptr;  // a font without glyph images draws nothing

  // White everywhere, the glyph coverage as alpha: the vertex colour then tints it.
  const std::vector<uint8_t>& coverage = font.AtlasPixels();
  std::vector<uint32_t> pixels(coverage.size());
  std::transform(coverage.begin(), coverage.end(), pixels.begin(),
                 [](uint8_t a) { return (uint32_t{a} << 24) | 0x00FFFFFFu; });
  SDL_Texture* const texture =
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // smooth when text is scaled
  font.rendererData = std::make_shared<FontTextureHolder>(texture, life_);
  return texture;
}

uint16_t SdlRenderer::FrameTextureIndex(const TImageFont& font, SDL_Texture* texture) {
  for (size_t i = 0; i < frameTextures_.size(); ++i) {
    if (frameTextures_[i].texture == texture && frameTextures_[i].fontId == font.Id()) {
      return static_cast<uint16_t>(i);
    }
  }
  frameTextures_.push_back({texture, font.rendererData, font.Id()});
  return static_cast<uint16_t>(frameTextures_.size() - 1);
}

void SdlRenderer::DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx,
                             float sy, const DrawState& state) {
  if (text.empty() || !Finite(x, y, sx, sy)) return;
  const PixelBox clip = ClipBox(state.clip);
  if (clip.Empty()) return;
  const uint32_t rgba = ToRgba(state);
  const uint8_t blend = ToBlend(state.blend);
  if (Invisible(rgba, blend)) return;
  SDL_Texture* const texture = FontTexture(font);
  if (texture == nullptr) return;
  if (frameTextures_.size() >= 0xFFFF) return;
  const uint16_t textureIndex = FrameTextureIndex(font, texture);

  const float atlasW = static_cast<float>(font.AtlasWidth());
  const float atlasH = static_cast<float>(font.AtlasHeight());
  const float baseline = y + static_cast<float>(font.Ascender()) * sy;
  float pen = x;
  for (const char ch : text) {
    const GlyphInfo& glyph = font.Glyph(static_cast<unsigned char>(ch));
    const float left = pen + static_cast<float>(glyph.bearingX) * sx;
    const float top = baseline - static_cast<float>(glyph.bearingY) * sy;
    pen += static_cast<float>(glyph.advance) * sx;
    if (glyph.width == 0 || glyph.height == 0) continue;

    float qx0 = Snap(left);
    float qy0 = Snap(top);
    float qx1 = Snap(left + static_cast<float>(glyph.width) * sx);
    float qy1 = Snap(top + static_cast<float>(glyph.height) * sy);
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
    Prim p{};
    p.x0 = static_cast<int16_t>(cx0);
    p.y0 = static_cast<int16_t>(cy0);
    p.x1 = static_cast<int16_t>(cx1);
    p.y1 = static_cast<int16_t>(cy1);
    p.cx0 = static_cast<int16_t>(clip.x0);
    p.cy0 = static_cast<int16_t>(clip.y0);
    p.cx1 = static_cast<int16_t>(clip.x1);
    p.cy1 = static_cast<int16_t>(clip.y1);
    p.rgba = rgba;
    p.kind = Kind::kGlyph;
    p.blend = blend;
    p.texture = textureIndex;
    p.a = lerp(u0, u1, (cx0 - qx0) / w);
    p.b = lerp(v0, v1, (cy0 - qy0) / h);
    p.c = lerp(u0, u1, (cx1 - qx0) / w);
    p.d = lerp(v0, v1, (cy1 - qy0) / h);
    uint64_t shape = Combine(0, Pack16(p.x0 - p.cx0, p.y0 - p.cy0, p.x1 - p.cx0, p.y1 - p.cy0));
    shape = Combine(shape, Style(p.rgba, p.blend, 3));
    shape = Combine(shape, font.Id());
    shape = Combine(shape, PackFloats(p.a, p.b));
    p.shape = Combine(shape, PackFloats(p.c, p.d));
    Record(p);
  }
}

// --- drawing ----------------------------------------------------------------------------------------------

void SdlRenderer::Resolve() {
  if (prims_.empty() && !cleared_) return;
  if (atlasFull_) ResetAtlas();
  const PixelBox window{0, 0, width_, height_};
  const bool cells = shortcuts_ && prims_.size() >= kCellsFromPrims && Atlas();
  if (!cleared_) {
    // More drawing on top of what is there.
    DrawArea(window, false, cells);
  } else if (!shortcuts_ || !bufferValid_ || keep_ == Keep::kNothing) {
    DrawArea(window, true, cells);
  } else {
    FindDirty();
    for (const PixelBox& area : dirty_) {
      DrawArea(area, true, cells && (area.x1 - area.x0) * (area.y1 - area.y0) >= kCellsFromArea);
    }
  }
  if (keep_ != Keep::kNothing) {
    shownTiles_ = tiles_;
    // Drawn from a clear, the back buffer is defined again whatever a swap left in it.
    if (cleared_) bufferValid_ = true;
  }
  prims_.clear();
  frameTextures_.clear();
  cleared_ = false;
}

void SdlRenderer::FindDirty() {
  dirty_.clear();
  // Runs of changed tiles along each row; a run under one of the same columns extends it downwards.
  for (int ty = 0; ty < tilesY_; ++ty) {
    const size_t row = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
    for (int tx = 0; tx < tilesX_;) {
      if (tiles_[row + static_cast<size_t>(tx)] == shownTiles_[row + static_cast<size_t>(tx)]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < tilesX_ &&
             tiles_[row + static_cast<size_t>(tx)] != shownTiles_[row + static_cast<size_t>(tx)]) {
        ++tx;
      }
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
}

void SdlRenderer::DrawArea(const PixelBox& area, bool fill, bool cells) {
  SDL_Renderer* const renderer = renderer_.get();
  const bool whole = area == PixelBox{0, 0, width_, height_};
  const SDL_Rect scissor{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
  if (!whole) SDL_RenderSetClipRect(renderer, &scissor);
  screen_.Begin(renderer, area);
  // An opaque rectangle over the whole area hides the clear and everything drawn before it.
  size_t from = 0;
  for (size_t i = prims_.size(); i-- > 0;) {
    const Prim& p = prims_[i];
    if (p.kind == Kind::kRect && p.blend == kBlendAlpha && (p.rgba >> 24) == 255 && p.x0 <= area.x0 &&
        p.y0 <= area.y0 && p.x1 >= area.x1 && p.y1 >= area.y1) {
      from = i;
      fill = false;
      break;
    }
  }
  if (fill && whole) {
    SDL_SetRenderDrawColor(renderer, clearColour_[0], clearColour_[1], clearColour_[2], 255);
    SDL_RenderClear(renderer);  // never limited by a clip: none is set on SDL here
  } else if (fill) {
    const uint32_t rgba = uint32_t{clearColour_[0]} | (uint32_t{clearColour_[1]} << 8) |
                          (uint32_t{clearColour_[2]} << 16) | 0xFF000000u;
    AddQuad(screen_.Join(kBlendNone, nullptr, area), area, 0, 0, 0, 0, rgba);
  }
  pendingCells_.clear();
  const size_t count = prims_.size();
  // Draws what there is so far, atlas cells first, and starts the batches again.
  const auto drawSoFar = [&] {
    if (!pendingCells_.empty()) {
      DrawPendingCells();
      if (!whole) SDL_RenderSetClipRect(renderer, &scissor);
    }
    screen_.Submit();
    screen_.Begin(renderer, area);
  };
  for (size_t i = from; i < count;) {
    if (screen_.NearlyFull()) drawSoFar();  // frees batch numbers
    const Prim& p = prims_[i];
    const PixelBox bounds = p.Bounds();
    if (bounds.x1 <= area.x0 || bounds.x0 >= area.x1 || bounds.y1 <= area.y0 || bounds.y0 >= area.y1) {
      ++i;
      continue;
    }
    if (cells) {
      const size_t end = CellEnd(i);
      PixelBox slot;
      bool placed = false;
      if (end > i) {
        const uint64_t key = CellKey(i, end);
        placed = CellSlot(key, p.cx1 - p.cx0, p.cy1 - p.cy0, i, end, slot);
        if (!placed && atlasFull_) {
          // A full atlas is emptied once what uses it has been drawn, never left to the cells after.
          drawSoFar();
          ResetAtlas();
          placed = CellSlot(key, p.cx1 - p.cx0, p.cy1 - p.cy0, i, end, slot);
        }
      }
      if (placed) {
        const PixelBox cut{std::max(bounds.x0, area.x0), std::max(bounds.y0, area.y0),
                           std::min(bounds.x1, area.x1), std::min(bounds.y1, area.y1)};
        const auto side = static_cast<float>(kAtlasSide);
        AddQuad(screen_.Join(kBlendNone, atlas_, cut), p.Clip(), static_cast<float>(slot.x0) / side,
                static_cast<float>(slot.y0) / side, static_cast<float>(slot.x1) / side,
                static_cast<float>(slot.y1) / side, 0xFFFFFFFFu);
        i = end;
        continue;
      }
    }
    Emit(screen_, p, 0, 0, area);
    ++i;
  }
  if (!pendingCells_.empty()) {
    DrawPendingCells();
    if (!whole) SDL_RenderSetClipRect(renderer, &scissor);
  }
  screen_.Submit();
  if (!whole) SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::AddQuad(Batch& batch, const PixelBox& box, float u0, float v0, float u1, float v1,
                          uint32_t rgba) {
  const SDL_Color color = ToSdlColor(rgba);
  const auto x0 = static_cast<float>(box.x0);
  const auto y0 = static_cast<float>(box.y0);
  const auto x1 = static_cast<float>(box.x1);
  const auto y1 = static_cast<float>(box.y1);
  const int base = static_cast<int>(batch.vertices.size());
  batch.vertices.push_back({{x0, y0}, color, {u0, v0}});
  batch.vertices.push_back({{x1, y0}, color, {u1, v0}});
  batch.vertices.push_back({{x1, y1}, color, {u1, v1}});
  batch.vertices.push_back({{x0, y1}, color, {u0, v1}});
  for (const int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + k);
}

void SdlRenderer::Emit(BatchSet& set, const Prim& p, int dx, int dy, const PixelBox& area) {
  const PixelBox moved{p.x0 + dx, p.y0 + dy, p.x1 + dx, p.y1 + dy};
  const PixelBox cut{std::max(moved.x0, area.x0), std::max(moved.y0, area.y0), std::min(moved.x1, area.x1),
                     std::min(moved.y1, area.y1)};
  switch (p.kind) {
    case Kind::kRect:
      AddQuad(set.Join(p.blend, nullptr, cut), moved, 0, 0, 0, 0, p.rgba);
      break;
    case Kind::kGlyph:
      AddQuad(set.Join(p.blend, frameTextures_[p.texture].texture, cut), moved, p.a, p.b, p.c, p.d, p.rgba);
      break;
    case Kind::kOval: {
      const std::vector<SDL_FPoint>& outline = OvalOutline(p);
      if (outline.size() < 3) break;
      Batch& batch = set.Join(p.blend, nullptr, cut);
      const SDL_Color color = ToSdlColor(p.rgba);
      // Whole-pixel moves of 1/256-grid points stay exact.
      const auto ox = static_cast<float>(p.cx0 + dx);
      const auto oy = static_cast<float>(p.cy0 + dy);
      const int base = static_cast<int>(batch.vertices.size());
      for (const SDL_FPoint& v : outline) batch.vertices.push_back({{v.x + ox, v.y + oy}, color, {0, 0}});
      for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) {
        batch.indices.push_back(base);
        batch.indices.push_back(base + k);
        batch.indices.push_back(base + k + 1);
      }
      break;
    }
  }
}

const std::vector<SdlRenderer::Point>& SdlRenderer::UnitCircle(int segments) {
  const auto index = static_cast<size_t>(segments / 4);
  if (unitCircles_.size() <= index) unitCircles_.resize(index + 1);
  std::vector<Point>& circle = unitCircles_[index];
  if (circle.empty()) {
    for (int i = 0; i < segments; ++i) {
      const double angle = 2 * std::numbers::pi * i / segments;
      circle.push_back({std::cos(angle), std::sin(angle)});
    }
  }
  return circle;
}

const std::vector<SDL_FPoint>& SdlRenderer::OvalOutline(const Prim& p) {
  outline_.clear();
  // Everything relative to the clip's corner, so that the same cell gives the same outline anywhere.
  const double w = p.cx1 - p.cx0;
  const double h = p.cy1 - p.cy0;
  const double rx = (static_cast<double>(p.c) - static_cast<double>(p.a)) / 2;
  const double ry = (static_cast<double>(p.d) - static_cast<double>(p.b)) / 2;
  const double cx = static_cast<double>(p.a) - p.cx0 + rx;
  const double cy = static_cast<double>(p.b) - p.cy0 + ry;
  // Segments grow with the square root of the radius, which keeps the polygon within 1/8 pixel of the
  // ellipse; a multiple of 4 puts vertices on the ends of both axes, so the ellipse fills its box.
  const double radius = std::max(rx, ry);
  const int segments =
      std::clamp(4 * static_cast<int>(std::ceil(std::numbers::pi / 2 * std::sqrt(radius))), 8, 256);

  // The polygon holds the ellipse shrunk by cos(pi / segments); a clip whose corners lie inside that (with a
  // margin well beyond the 1/256 grid) lies inside the polygon and is covered whole: one quad.
  const double inner = std::cos(std::numbers::pi / segments) - 0.01 / std::max(std::min(rx, ry), 1e-9);
  const auto within = [&](double x, double y) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return inner > 0 && dx * dx + dy * dy <= inner * inner;
  };
  if (within(0, 0) && within(w, 0) && within(w, h) && within(0, h)) {
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    outline_.assign({{0, 0}, {fw, 0}, {fw, fh}, {0, fh}});
    return outline_;
  }

  cut_.clear();
  for (const Point& unit : UnitCircle(segments)) cut_.push_back({cx + rx * unit.x, cy + ry * unit.y});
  const bool inside = cx - rx >= 0 && cx + rx <= w && cy - ry >= 0 && cy + ry <= h;
  if (!inside) {
    ClipEdge(cut_, scratch_, true, 0.0, true);
    ClipEdge(scratch_, cut_, true, w, false);
    ClipEdge(cut_, scratch_, false, 0.0, true);
    ClipEdge(scratch_, cut_, false, h, false);
  }
  for (const Point& v : cut_)
    outline_.push_back({static_cast<float>(OnGrid(v.x)), static_cast<float>(OnGrid(v.y))});
  return outline_;
}

// --- atlas cells ------------------------------------------------------------------------------------------

size_t SdlRenderer::CellEnd(size_t i) const {
  const Prim& first = prims_[i];
  // An opaque rectangle filling its clip: what comes after it in the clip does not depend on what is under.
  if (first.kind != Kind::kRect || first.blend != kBlendAlpha || (first.rgba >> 24) != 255) return i;
  const PixelBox clip = first.Clip();
  if (!(first.Bounds() == clip) || clip.x1 - clip.x0 > kCellMaxSide || clip.y1 - clip.y0 > kCellMaxSide)
    return i;
  size_t end = i + 1;
  while (end < prims_.size() && (prims_[end].kind == Kind::kRect || prims_[end].kind == Kind::kOval) &&
         prims_[end].Clip() == clip) {
    ++end;
  }
  return end - i >= 2 ? end : i;
}

uint64_t SdlRenderer::CellKey(size_t first, size_t end) const {
  const Prim& head = prims_[first];
  // Every primitive of the cell has the cell's clip, and its shape is relative to that clip's corner.
  uint64_t key = Combine(0, Pack16(head.cx1 - head.cx0, head.cy1 - head.cy0, 0, 0));
  for (size_t k = first; k < end; ++k) key = Combine(key, prims_[k].shape);
  return key == 0 ? 1 : key;
}

bool SdlRenderer::Atlas() {
  // Made when first needed: most programs never draw a frame large enough.
  if (atlas_ == nullptr && !atlasTried_) {
    atlasTried_ = true;
    if (SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE) {
      atlas_ = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kAtlasSide, kAtlasSide);
    }
    if (atlas_ != nullptr) {
      SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);  // copies texel for pixel
      atlasBatches_.Reset(kAtlasSide, kAtlasSide);
      atlasKeys_.assign(kAtlasKeys, 0);
      atlasSlots_.assign(kAtlasKeys, PixelBox{});
    }
  }
  return atlas_ != nullptr;
}

void SdlRenderer::ResetAtlas() {
  std::fill(atlasKeys_.begin(), atlasKeys_.end(), uint64_t{0});
  atlasEntries_ = 0;
  atlasX_ = 0;
  atlasY_ = 0;
  atlasRowH_ = 0;
  atlasFull_ = false;
}

bool SdlRenderer::CellSlot(uint64_t key, int w, int h, size_t first, size_t end, PixelBox& slot) {
  size_t at = static_cast<size_t>(key) & (kAtlasKeys - 1);
  while (atlasKeys_[at] != 0) {
    if (atlasKeys_[at] == key) {
      slot = atlasSlots_[at];
      return true;
    }
    at = (at + 1) & (kAtlasKeys - 1);
  }
  if (atlasFull_ || atlasEntries_ >= kAtlasKeys / 2) {
    atlasFull_ = true;
    return false;
  }
  if (atlasX_ + w > kAtlasSide) {
    atlasX_ = 0;
    atlasY_ += atlasRowH_;
    atlasRowH_ = 0;
  }
  if (atlasY_ + h > kAtlasSide) {
    atlasFull_ = true;
    return false;
  }
  slot = {atlasX_, atlasY_, atlasX_ + w, atlasY_ + h};
  atlasX_ += w;
  atlasRowH_ = std::max(atlasRowH_, h);
  atlasKeys_[at] = key;
  atlasSlots_[at] = slot;
  ++atlasEntries_;
  pendingCells_.push_back({first, end, slot});
  return true;
}

void SdlRenderer::DrawPendingCells() {
  SDL_Renderer* const renderer = renderer_.get();
  SDL_SetRenderTarget(renderer, atlas_);
  atlasBatches_.Begin(renderer, PixelBox{0, 0, kAtlasSide, kAtlasSide});
  for (const CellDraw& cell : pendingCells_) {
    const Prim& head = prims_[cell.first];
    const int dx = cell.slot.x0 - head.cx0;
    const int dy = cell.slot.y0 - head.cy0;
    for (size_t k = cell.first; k < cell.end; ++k) Emit(atlasBatches_, prims_[k], dx, dy, cell.slot);
  }
  atlasBatches_.Submit();
  SDL_SetRenderTarget(renderer, nullptr);
  pendingCells_.clear();
}

// --- frames -----------------------------------------------------------------------------------------------

void SdlRenderer::Flush() {
  Resolve();
  SDL_RenderFlush(renderer_.get());
}

void SdlRenderer::Finish() {
  Flush();
  // Mesa's llvmpipe does the drawing only when asked for the result: wait for it here, so that the frame's
  // work is done before the pacing sleep rather than inside Present after it.
  if (glFinish_ != nullptr) glFinish_();
}

void SdlRenderer::PresentCopy() {
  SDL_RenderFlush(renderer_.get());
  copySubBuffer_(glxDisplay_, glxDrawable_, 0, 0, width_, height_);
}

void SdlRenderer::Present() {
  Resolve();
  if (keep_ == Keep::kCopy && swapped_ && shortcuts_) {
    PresentCopy();
    bufferValid_ = true;
    return;
  }
  SDL_RenderPresent(renderer_.get());
  swapped_ = true;
  bufferValid_ = keep_ == Keep::kPbuffer;
}

}  // namespace platform
