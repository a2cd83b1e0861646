// The OpenGL renderer: primitives become clipped triangles, batched into few SDL_RenderGeometry calls.
#include "platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "platform/font.h"

namespace platform {
namespace {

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

SDL_BlendMode ToSdlBlend(int blend) {
  // Only alpha and light blending exist in the game; anything else is treated as alpha blending.
  return blend == LIGHTBLEND ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdlColor(const DrawState& state) {
  const auto a = static_cast<uint8_t>(std::lround(state.alpha * 255.0f));
  return SDL_Color{state.r, state.g, state.b, a};
}

// Keeps the part of a convex polygon on one side of an axis-aligned line (one step of Sutherland-Hodgman):
// the side where the x (or y) coordinate is at least `bound` when keepGreater, at most it otherwise.
void ClipEdge(const std::vector<SDL_FPoint>& in, std::vector<SDL_FPoint>& out, bool alongX, float bound,
              bool keepGreater) {
  out.clear();
  const auto coord = [alongX](const SDL_FPoint& p) { return alongX ? p.x : p.y; };
  const auto inside = [&](const SDL_FPoint& p) {
    return keepGreater ? coord(p) >= bound : coord(p) <= bound;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const SDL_FPoint& a = in[i];
    const SDL_FPoint& b = in[(i + 1) % in.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      const float t = (bound - coord(a)) / (coord(b) - coord(a));
      SDL_FPoint cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      (alongX ? cut.x : cut.y) = bound;  // exactly on the edge, whatever the rounding of t
      out.push_back(cut);
    }
  }
}

}  // namespace

SdlRenderer::SdlRenderer(SdlRendererHandle renderer, std::string name, int width, int height)
    : life_(std::make_shared<int>(0)),
      renderer_(std::move(renderer)),
      name_(std::move(name)),
      width_(width),
      height_(height) {
  // The GL library is loaded by now (the renderer runs on it), so glFinish can be looked up.
  void* const finish = SDL_GL_GetProcAddress("glFinish");
  if (finish != nullptr) glFinish_ = reinterpret_cast<void (*)()>(finish);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
}

SdlRenderer::~SdlRenderer() {
  // Queued glyphs may hold the last reference to a font's texture: release it while the renderer exists.
  batchTextureOwner_.reset();
  life_.reset();
  renderer_.reset();
}

SdlRenderer::Box SdlRenderer::ClipBox(const ClipRect& clip) const {
  // In 64 bits: a viewport may be given with sizes near the int limits.
  const int64_t x0 = std::max<int64_t>(clip.x, 0);
  const int64_t y0 = std::max<int64_t>(clip.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{clip.x} + clip.w, width_);
  const int64_t y1 = std::min<int64_t>(int64_t{clip.y} + clip.h, height_);
  return Box{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1)};
}

void SdlRenderer::UseBatch(int blend, SDL_Texture* texture, const std::shared_ptr<void>& textureOwner) {
  const SDL_BlendMode mode = ToSdlBlend(blend);
  if (!indices_.empty() && (mode != ToSdlBlend(batchBlend_) || texture != batchTexture_)) Flush();
  batchBlend_ = blend;
  batchTexture_ = texture;
  batchTextureOwner_ = textureOwner;
}

void SdlRenderer::Flush() {
  if (!indices_.empty()) {
    const SDL_BlendMode mode = ToSdlBlend(batchBlend_);
    if (batchTexture_ != nullptr) {
      SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_.get(), mode);
    }
    SDL_RenderGeometry(renderer_.get(), batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  batchTextureOwner_.reset();
}

void SdlRenderer::AddQuad(const Box& quad, const Box& uv, SDL_Color color) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({{quad.x0, quad.y0}, color, {uv.x0, uv.y0}});
  vertices_.push_back({{quad.x1, quad.y0}, color, {uv.x1, uv.y0}});
  vertices_.push_back({{quad.x1, quad.y1}, color, {uv.x1, uv.y1}});
  vertices_.push_back({{quad.x0, quad.y1}, color, {uv.x0, uv.y1}});
  for (const int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::AddConvexPolygon(const std::vector<SDL_FPoint>& points, SDL_Color color) {
  if (points.size() < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const SDL_FPoint& p : points) vertices_.push_back({p, color, {0, 0}});
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void SdlRenderer::Clear(uint8_t r, uint8_t g, uint8_t b) {
  Flush();  // what was drawn before the clear is covered by it, but must still come first
  SDL_SetRenderDrawColor(renderer_.get(), r, g, b, 255);
  SDL_RenderClear(renderer_.get());  // never limited by a clip: none is set on SDL
}

void SdlRenderer::FillRect(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const Box clip = ClipBox(state.clip);
  // A negative size spans back from (x, y).
  const Box box{std::max(Snap(std::min(x, x + w)), clip.x0), std::max(Snap(std::min(y, y + h)), clip.y0),
                std::min(Snap(std::max(x, x + w)), clip.x1), std::min(Snap(std::max(y, y + h)), clip.y1)};
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  UseBatch(state.blend, nullptr, nullptr);
  AddQuad(box, Box{}, ToSdlColor(state));
}

void SdlRenderer::FillOval(float x, float y, float w, float h, const DrawState& state) {
  if (!Finite(x, y, w, h)) return;
  const Box clip = ClipBox(state.clip);
  const Box box{Snap(std::min(x, x + w)), Snap(std::min(y, y + h)), Snap(std::max(x, x + w)),
                Snap(std::max(y, y + h))};
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  if (box.x1 <= clip.x0 || box.x0 >= clip.x1 || box.y1 <= clip.y0 || box.y0 >= clip.y1) return;

  // The outline as a polygon, with more segments the larger the ellipse (about one per pixel of radius).
  const float rx = (box.x1 - box.x0) / 2;
  const float ry = (box.y1 - box.y0) / 2;
  const float cx = box.x0 + rx;
  const float cy = box.y0 + ry;
  const int segments = std::clamp(static_cast<int>(std::ceil(rx + ry)), 16, 512);
  outline_.clear();
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * std::numbers::pi * i / segments;
    outline_.push_back(
        {cx + rx * static_cast<float>(std::cos(angle)), cy + ry * static_cast<float>(std::sin(angle))});
  }

  UseBatch(state.blend, nullptr, nullptr);
  const bool inside = box.x0 >= clip.x0 && box.x1 <= clip.x1 && box.y0 >= clip.y0 && box.y1 <= clip.y1;
  if (inside) {
    AddConvexPolygon(outline_, ToSdlColor(state));
    return;
  }
  ClipEdge(outline_, clipped_, true, clip.x0, true);
  ClipEdge(clipped_, scratch_, true, clip.x1, false);
  ClipEdge(scratch_, clipped_, false, clip.y0, true);
  ClipEdge(clipped_, scratch_, false, clip.y1, false);
  AddConvexPolygon(scratch_, ToSdlColor(state));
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

void SdlRenderer::DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx,
                             float sy, const DrawState& state) {
  if (text.empty() || !Finite(x, y, sx, sy)) return;
  const Box clip = ClipBox(state.clip);
  if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  SDL_Texture* const texture = FontTexture(font);
  if (texture == nullptr) return;
  UseBatch(state.blend, texture, font.rendererData);

  const SDL_Color color = ToSdlColor(state);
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

    Box quad{Snap(left), Snap(top), Snap(left + static_cast<float>(glyph.width) * sx),
             Snap(top + static_cast<float>(glyph.height) * sy)};
    Box uv{static_cast<float>(glyph.atlasX) / atlasW, static_cast<float>(glyph.atlasY) / atlasH,
           static_cast<float>(glyph.atlasX + glyph.width) / atlasW,
           static_cast<float>(glyph.atlasY + glyph.height) / atlasH};
    // A negative scale mirrors the glyph: keep the quad's corners ordered and flip the texture instead.
    if (quad.x1 < quad.x0) {
      std::swap(quad.x0, quad.x1);
      std::swap(uv.x0, uv.x1);
    }
    if (quad.y1 < quad.y0) {
      std::swap(quad.y0, quad.y1);
      std::swap(uv.y0, uv.y1);
    }
    if (quad.x1 <= quad.x0 || quad.y1 <= quad.y0) continue;

    // Clip the quad, moving its texture coordinates in proportion.
    Box cut{std::max(quad.x0, clip.x0), std::max(quad.y0, clip.y0), std::min(quad.x1, clip.x1),
            std::min(quad.y1, clip.y1)};
    if (cut.x1 <= cut.x0 || cut.y1 <= cut.y0) continue;
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float w = quad.x1 - quad.x0;
    const float h = quad.y1 - quad.y0;
    const Box cutUv{lerp(uv.x0, uv.x1, (cut.x0 - quad.x0) / w), lerp(uv.y0, uv.y1, (cut.y0 - quad.y0) / h),
                    lerp(uv.x0, uv.x1, (cut.x1 - quad.x0) / w), lerp(uv.y0, uv.y1, (cut.y1 - quad.y0) / h)};
    AddQuad(cut, cutUv, color);
  }
}

void SdlRenderer::Finish() {
  Flush();
  SDL_RenderFlush(renderer_.get());
  // Mesa's llvmpipe does the drawing only when asked for the result: wait for it here, so that the frame's
  // work is done before the pacing sleep rather than inside Present after it.
  if (glFinish_ != nullptr) glFinish_();
}

void SdlRenderer::Present() {
  Flush();
  SDL_RenderPresent(renderer_.get());
}

}  // namespace platform
