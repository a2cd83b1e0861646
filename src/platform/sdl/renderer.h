// The real renderer: frames recorded by a frame record and replayed onto SDL_Renderer's OpenGL driver.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame/frame_record.h"
#include "platform/frame/replay_target.h"
#include "platform/sdl/present_path.h"

namespace platform {

// Destroys an SDL_Renderer (and with it every texture made on it).
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

// Records through a FrameRecord, which decides what to draw again and batches it; this side only uploads
// textures, sets scissors and render targets, sends batches to SDL_RenderGeometry and presents (see
// PresentPath for how the back buffer is kept between frames).
class SdlRenderer final : public Renderer, private ReplayTarget {
 public:
  // Takes over a renderer made for a window of this size.
  SdlRenderer(SdlRendererHandle renderer, std::string name, int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Clear(uint8_t r, uint8_t g, uint8_t b) override { record_.Clear(r, g, b); }
  void FillRect(float x, float y, float w, float h, const DrawState& state) override {
    record_.FillRect(x, y, w, h, state);
  }
  void FillOval(float x, float y, float w, float h, const DrawState& state) override {
    record_.FillOval(x, y, w, h, state);
  }
  void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx, float sy,
                  const DrawState& state) override {
    record_.DrawGlyphs(font, text, x, y, sx, sy, state);
  }
  bool RepeatGroup(size_t slot, uint64_t key) override { return record_.RepeatGroup(slot, key); }
  void EndGroup() override { record_.EndGroup(); }
  void Finish() override;
  void Present() override;
  void Resize(int width, int height, bool dragged) override;
  std::string Name() const override { return name_; }

  // Draws everything recorded so far and hands it to SDL (nothing waits for the GPU).
  void Flush();
  SDL_Renderer* Handle() const { return renderer_.get(); }

  // Off: every frame is drawn whole, every primitive in place, and shown by a buffer swap, as if nothing
  // were kept from the frame before.
  void SetReuse(bool on) { record_.SetReuse(on); }
  const PresentPath& Path() const { return presentPath_; }
  // The window may have lost what it showed: the next frame shows the whole back buffer, not only what
  // changed.
  void ShowWholeNextFrame() { unshown_ = PixelBox{0, 0, width_, height_}; }
  const FrameRecord& Record() const { return record_; }

 private:
  // Replays the frame recorded so far.
  void Replay();

  // ReplayTarget.
  void* FontTexture(const TImageFont& font) override;
  void* MakeCellTexture(int side) override;
  void* MakeMaskTexture(int side, const std::vector<uint8_t>& coverage) override;
  void DrawInto(void* texture) override;
  void Scissor(const PixelBox* area) override;
  void ClearWindow(uint8_t r, uint8_t g, uint8_t b) override;
  void Draw(const Batch& batch) override;

  // Lives exactly as long as the SDL renderer. Font textures hold a weak reference to it: a font destroys
  // its texture only while the renderer that made it exists (SDL_DestroyRenderer frees the others).
  std::shared_ptr<int> rendererAlive_;
  SdlRendererHandle renderer_;
  std::string name_;
  PresentPath presentPath_;
  bool backBufferValid_ = false;  // the back buffer holds the frame replayed last, whole
  int width_ = 0;
  int height_ = 0;
  PixelBox unshown_;  // what the window does not show yet of the back buffer
  FrameRecord record_;
};

}  // namespace platform
