// Finding the present path through the GL and GLX functions SDL can look up, and presenting on it.
#include "platform/sdl/present_path.h"

#include <cstring>

namespace platform {

// Picks once, at construction, how frames reach the window, then shows each frame that way. The
// path stays a plain swap unless the video driver is offscreen, or is x11 with all the GLX
// functions and the copy extension found. Present can still fall back to swaps on the copy path,
// and its result tells the caller whether the next frame may build on the back buffer.
PresentPath::PresentPath(const std::string& driverName, int width, int height)
    : width_(width), height_(height) {
  if (void* const finish = SDL_GL_GetProcAddress("glFinish"))
    glFinish_ = reinterpret_cast<void (*)()>(finish);

  const char* const driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
    kind_ = Kind::kPbuffer;
  } else if (driver != nullptr && std::strcmp(driver, "x11") == 0 && driverName == "opengl") {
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
      // Spaces at both ends let the search match a whole name, even the first or last in the list,
      // and not part of a longer one.
      const std::string extensions = std::string(" ") + (list != nullptr ? list : "") + " ";
      if (extensions.find(" GLX_MESA_copy_sub_buffer ") != std::string::npos) {
        kind_ = Kind::kCopy;
        glxDisplay_ = display;
        glxDrawable_ = getDrawable();
        copySubBuffer_ = copy;
      }
    }
  }
}

const char* PresentPath::Name() const {
  return kind_ == Kind::kPbuffer ? "pbuffer" : kind_ == Kind::kCopy ? "copy" : "swap";
}

bool PresentPath::Present(SDL_Renderer* renderer, bool copyAllowed, const PixelBox& changed) {
  if (kind_ == Kind::kCopy && swapsToSettle_ == 0) {
    // A size the frame was not drawn for (the window changed while it was drawn) is settled first, too.
    int width = width_;
    int height = height_;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // This frame already counts: 30 drops to 29 below and it is swapped. Copying resumes only once
    // the output size matches width_ and height_.
    if (width != width_ || height != height_) swapsToSettle_ = kSwapsToSettle;
  }
  if (swapsToSettle_ > 0) {
    --swapsToSettle_;
    SDL_RenderPresent(renderer);
    swapped_ = true;
    return kind_ == Kind::kPbuffer;
  }
  if (kind_ == Kind::kCopy && swapped_ && copyAllowed) {
    // The copy bypasses SDL, so drawing SDL still has queued must reach GL first or the copy would
    // miss it.
    SDL_RenderFlush(renderer);
    // Clipping keeps the copy inside the window. With height_ 600, rows 100 to 150 are copied from
    // GL row 450, 50 rows high.
    const PixelBox box = Intersect(changed, PixelBox{0, 0, width_, height_});
    // GL counts rows from the bottom.
    if (!box.Empty())
      copySubBuffer_(glxDisplay_, glxDrawable_, box.x0, height_ - box.y1, box.x1 - box.x0, box.y1 - box.y0);
    return true;
  }
  SDL_RenderPresent(renderer);
  swapped_ = true;
  // After a swap the copy path reports false too, so its next frame is drawn whole.
  return kind_ == Kind::kPbuffer;
}

}  // namespace platform
