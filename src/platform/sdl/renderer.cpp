// The replayer: font and cell textures, scissors, targets and batches on SDL_Renderer, and presenting.
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <utility>
#include <vector>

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

SDL_BlendMode ToSdlBlend(uint8_t blend) {
  switch (blend) {
    case kBlendAdd:
      return SDL_BLENDMODE_ADD;
    case kBlendNone:
      return SDL_BLENDMODE_NONE;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// The record's vertices go to SDL as they are: SDL_Vertex's layout, read with strides.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex) && offsetof(Vertex, x) == offsetof(SDL_Vertex, position) &&
              offsetof(Vertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

// A texture of w x h, white everywhere with this coverage (a byte a texel, row by row) as alpha, so that the
// vertex colour tints it; filtered linearly, smooth when scaled. Null when it cannot be made.
SDL_Texture* CoverageTexture(SDL_Renderer* renderer, int w, int h, const std::vector<uint8_t>& coverage) {
  std::vector<uint32_t> pixels(coverage.size());
  std::transform(coverage.begin(), coverage.end(), pixels.begin(),
                 [](uint8_t a) { return (uint32_t{a} << 24) | 0x00FFFFFFu; });
  SDL_Texture* const texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlRendererHandle renderer, std::string name, int width, int height)
    : rendererAlive_(std::make_shared<int>(0)),
      renderer_(std::move(renderer)),
      name_(std::move(name)),
      presentPath_(name_, std::clamp(width, 0, 32767), std::clamp(height, 0, 32767)),
      width_(std::clamp(width, 0, 32767)),
      height_(std::clamp(height, 0, 32767)),
      unshown_{0, 0, width_, height_},
      record_(*this, width, height, presentPath_.MayKeepBackBuffer()) {
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
}

SdlRenderer::~SdlRenderer() {
  // Recorded glyphs may hold the last reference to a font's texture: release it while the renderer exists.
  record_.ReleaseTextures();
  rendererAlive_.reset();
  renderer_.reset();
}

void* SdlRenderer::FontTexture(const TImageFont& shown) {
  const TImageFont& font = shown.AtlasOwner();  // a stand-in draws from its nearest font's atlas
  // Only this renderer stores anything in rendererData, so the slot holds a FontTextureHolder or nothing.
  if (const auto* holder = static_cast<const FontTextureHolder*>(font.rendererData.get())) {
    if (holder->renderer.lock() == rendererAlive_) return holder->texture;
  }
  const int w = font.AtlasWidth();
  const int h = font.AtlasHeight();
  if (w <= 0 || h <= 0) return nullptr;  // a font without glyph images draws nothing
  SDL_Texture* const texture = CoverageTexture(renderer_.get(), w, h, font.AtlasPixels());
  if (texture == nullptr) return nullptr;
  font.rendererData = std::make_shared<FontTextureHolder>(texture, rendererAlive_);
  return texture;
}

void* SdlRenderer::MakeMaskTexture(int side, const std::vector<uint8_t>& coverage) {
  SDL_Texture* const texture = CoverageTexture(renderer_.get(), side, side, coverage);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void* SdlRenderer::MakeCellTexture(int side) {
  if (SDL_RenderTargetSupported(renderer_.get()) != SDL_TRUE) return nullptr;
  SDL_Texture* const texture =
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // copies texel for pixel
  return texture;
}

void SdlRenderer::DrawInto(void* texture) {
  SDL_SetRenderTarget(renderer_.get(), static_cast<SDL_Texture*>(texture));
}

void SdlRenderer::Scissor(const PixelBox* area) {
  if (area == nullptr) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    return;
  }
  const SDL_Rect rect{area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0};
  SDL_RenderSetClipRect(renderer_.get(), &rect);
}

void SdlRenderer::ClearWindow(uint8_t r, uint8_t g, uint8_t b) {
  SDL_SetRenderDrawColor(renderer_.get(), r, g, b, 255);
  SDL_RenderClear(renderer_.get());  // never limited by a clip: none is set on SDL here
}

void SdlRenderer::Draw(const Batch& batch) {
  auto* const texture = static_cast<SDL_Texture*>(batch.texture);
  const SDL_BlendMode mode = ToSdlBlend(batch.blend);
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_.get(), mode);
  }
  const Vertex* const v = batch.vertices.data();
  constexpr int kStride = sizeof(Vertex);
  SDL_RenderGeometryRaw(renderer_.get(), texture, &v->x, kStride, reinterpret_cast<const SDL_Color*>(&v->r),
                        kStride, &v->u, kStride, static_cast<int>(batch.vertices.size()),
                        batch.indices.data(), static_cast<int>(batch.indices.size()), sizeof(int));
}

void SdlRenderer::Replay() {
  const bool fromClear = record_.Replay(backBufferValid_);
  for (const PixelBox& area : record_.ReplayedAreas()) unshown_ = Union(unshown_, area);
  if (fromClear && presentPath_.MayKeepBackBuffer()) {
    // Drawn from a clear, the back buffer is defined again whatever a swap left in it.
    backBufferValid_ = true;
  }
}

void SdlRenderer::Flush() {
  Replay();
  SDL_RenderFlush(renderer_.get());
}

void SdlRenderer::Finish() {
  Flush();
  // Mesa's llvmpipe does the drawing only when asked for the result: wait for it here, so that the frame's
  // work is done before the pacing sleep rather than inside Present after it.
  presentPath_.FinishGl();
}

void SdlRenderer::Resize(int width, int height, bool dragged) {
  width_ = std::clamp(width, 0, 32767);
  height_ = std::clamp(height, 0, 32767);
  presentPath_.Resize(width_, height_);
  record_.Resize(width_, height_, dragged);
  // What the back buffer held was drawn for the old size: the next frame is drawn and shown whole.
  backBufferValid_ = false;
  unshown_ = PixelBox{0, 0, width_, height_};
}

void SdlRenderer::Present() {
  Replay();
  backBufferValid_ = presentPath_.Present(renderer_.get(), record_.Reuse(), unshown_);
  unshown_ = PixelBox{};
}

}  // namespace platform
