// The real renderer: SDL_Renderer on its OpenGL driver, with clipping and batching done on the CPU.
#pragma once

#include <SDL.h>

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

// Draws primitives as triangles. Everything is clipped to the clip rectangle here, not by SDL (a clip change
// per primitive costs far more than the arithmetic), and consecutive primitives with the same blend mode and
// texture go to SDL_RenderGeometry as one batch.
class SdlRenderer final : public Renderer {
 public:
  // Takes over a renderer made for a window of this size; glFinish is found through SDL's GL loader.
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

  // Sends the queued triangles to SDL (drawing order is kept; nothing waits for the GPU).
  void Flush();
  SDL_Renderer* Handle() const { return renderer_.get(); }

 private:
  // An axis-aligned box in window pixels, edges included on the left/top and excluded on the right/bottom.
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Box ClipBox(const ClipRect& clip) const;
  // Starts a batch for this blend mode and texture unless the open batch already has them.
  void UseBatch(int blend, SDL_Texture* texture, const std::shared_ptr<void>& textureOwner);
  // Queues a quad from (x0, y0) to (x1, y1) with texture coordinates from (u0, v0) to (u1, v1).
  void AddQuad(const Box& quad, const Box& uv, SDL_Color color);
  // Queues a convex polygon as a triangle fan.
  void AddConvexPolygon(const std::vector<SDL_FPoint>& points, SDL_Color color);
  // The font's atlas as a texture of this renderer, uploaded on first use; null when it has no glyphs.
  SDL_Texture* FontTexture(const TImageFont& font);

  // Lives exactly as long as the SDL renderer. Font textures hold a weak reference to it: a font destroys
  // its texture only while the renderer that made it exists (SDL_DestroyRenderer frees the others).
  std::shared_ptr<int> life_;
  SdlRendererHandle renderer_;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  void (*glFinish_)() = nullptr;

  // The open batch.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int batchBlend_ = ALPHABLEND;
  SDL_Texture* batchTexture_ = nullptr;
  std::shared_ptr<void> batchTextureOwner_;  // keeps a font's texture alive until its batch is drawn

  // Scratch space for ellipse outlines and their clipping, reused between calls.
  std::vector<SDL_FPoint> outline_;
  std::vector<SDL_FPoint> clipped_;
  std::vector<SDL_FPoint> scratch_;
};

}  // namespace platform
