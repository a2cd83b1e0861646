// Probes of the open SDL window for pixel tests: reading drawn pixels back, and the renderer's switches.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/window.h"
#include "platform/testing/reset.h"

namespace platform {

// One pixel as read back from the window.
struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
  }
};

// The pixels of an area of the frame being drawn, row by row, after all queued drawing is done (reads the
// back buffer: call it before Flip). Empty when no SDL window is open or the read fails.
std::vector<Pixel> ReadPixelsForTesting(const ClipRect& area);
// One pixel of the frame being drawn; black when nothing can be read.
Pixel ReadPixelForTesting(int x, int y);

// With false, the open SDL window draws every frame whole and every primitive in place and shows it by a
// buffer swap, keeping nothing from the frame before (to compare pixels with what the shortcuts draw). No
// effect without a window.
void SetRenderShortcutsForTesting(bool on);
// How the open SDL window shows frames: "pbuffer" (offscreen), "copy" (copied from a kept back buffer, on
// X11) or "swap"; empty without a window.
std::string PresentPathForTesting();
// The areas of the open SDL window that its last frame was drawn in (the whole window, or only where it
// changed); empty without a window or when nothing was drawn.
std::vector<ClipRect> DrawnAreasForTesting();

}  // namespace platform
