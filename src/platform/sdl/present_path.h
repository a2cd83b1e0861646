// How frames reach the window: an EGL pbuffer, a copy of the kept back buffer, or a buffer swap.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/frame/pixel_box.h"

namespace platform {

// The back buffer is kept where that is guaranteed: offscreen the window is an EGL pbuffer (presenting does
// not touch it); on X11 with GLX_MESA_copy_sub_buffer frames are shown by copying the back buffer to the
// window, which leaves it as it was. The first frame is shown by a buffer swap, after which the back buffer
// is undefined, so the next frame is drawn whole. Elsewhere every frame is swapped in and drawn whole.
class PresentPath {
 public:
  enum class Kind { kSwap, kPbuffer, kCopy };

  // Finds the path for the current GL context of a renderer with this driver name (GL functions are looked
  // up through SDL, which has loaded the GL library by now).
  PresentPath(const std::string& driverName, int width, int height);

  Kind Path() const { return kind_; }
  // "pbuffer", "copy" or "swap".
  const char* Name() const;
  // Whether the back buffer can outlive presenting (so frames can be drawn only where they changed).
  bool MayKeepBackBuffer() const { return kind_ != Kind::kSwap; }
  // The window is now this size (rows are counted from its bottom when copying). Frames are shown by
  // buffer swaps until the size has held for a while: GL's buffers take the window's size only after a swap,
  // and a copy that does not fit the back buffer is refused by the X server with an error that ends the
  // program. A drag of the window's frame changes its size again and again.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    swapsToSettle_ = kSwapsToSettle;
  }
  // Waits until GL has done all queued drawing.
  void FinishGl() const {
    if (glFinish_ != nullptr) glFinish_();
  }
  // Shows the frame, by a copy of the part `changed` since the window last showed the back buffer when
  // `copyAllowed` and the path has one (nothing at all when nothing changed); true when the back buffer still
  // holds the frame afterwards.
  bool Present(SDL_Renderer* renderer, bool copyAllowed, const PixelBox& changed);

 private:
  Kind kind_ = Kind::kSwap;
  int width_ = 0;
  int height_ = 0;
  void (*glFinish_)() = nullptr;
  void* glxDisplay_ = nullptr;
  unsigned long glxDrawable_ = 0;
  void (*copySubBuffer_)(void*, unsigned long, int, int, int, int) = nullptr;
  bool swapped_ = false;  // a frame has been shown by swapping buffers
  // Frames still shown by a swap after the window's size changed (half a second).
  static constexpr int kSwapsToSettle = 30;
  int swapsToSettle_ = 0;
};

}  // namespace platform
