// Probes of the open SDL window: pixels read back from its renderer, and its reuse switch and present path.
#include "platform/testing/sdl_probes.h"

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/renderer.h"

namespace platform {

// Looks up the open SDL renderer anew on each call and reads its pixels, present path and drawn
// areas, or sets its reuse switch. Without one, the probes return empty or default values or do
// nothing, so a test must check for emptiness itself.
std::vector<Pixel> ReadPixelsForTesting(const ClipRect& area) {
  SdlRenderer* const renderer = OpenSdlRenderer();
  if (renderer == nullptr || area.w <= 0 || area.h <= 0) return {};
  renderer->Flush();
  std::vector<uint32_t> argb(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
  const SDL_Rect rect{area.x, area.y, area.w, area.h};
  // The last argument is the row length in bytes, four a pixel with no padding: a 3 x 2 area has
  // rows of 12 bytes and fills six values.
  if (SDL_RenderReadPixels(renderer->Handle(), &rect, SDL_PIXELFORMAT_ARGB8888, argb.data(), area.w * 4) !=
      0) {
    return {};
  }
  std::vector<Pixel> pixels;
  pixels.reserve(argb.size());
  for (const uint32_t p : argb) {
    // Alpha, the top byte, is dropped: 0xFF336699 gives (51, 102, 153).
    pixels.push_back(Pixel{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF)});
  }
  return pixels;
}

Pixel ReadPixelForTesting(int x, int y) {
  const auto pixels = ReadPixelsForTesting(ClipRect{x, y, 1, 1});
  // A failed read therefore looks the same as a pixel drawn black.
  return pixels.empty() ? Pixel{} : pixels.front();
}

void SetRenderShortcutsForTesting(bool on) {
  if (SdlRenderer* const renderer = OpenSdlRenderer()) renderer->SetReuse(on);
}

std::string PresentPathForTesting() {
  SdlRenderer* const renderer = OpenSdlRenderer();
  return renderer != nullptr ? renderer->Path().Name() : "";
}

std::vector<ClipRect> DrawnAreasForTesting() {
  std::vector<ClipRect> areas;
  if (SdlRenderer* const renderer = OpenSdlRenderer()) {
    for (const PixelBox& b : renderer->Record().ReplayedAreas())
      areas.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  }
  return areas;
}

}  // namespace platform
