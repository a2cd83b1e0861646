// The OpenGL renderer draws a frame again only where it changed, while it keeps the back buffer, and whole
// when its shortcuts are off: the shortcuts cannot go missing unnoticed (their frames look the same).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/testing/sdl_probes.h"

namespace {

using platform::ClipRect;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A row of cells, one of them red.
void DrawCells(int red) {
  SetClsColor(255, 255, 255);
  Cls();
  for (int i = 0; i < 8; ++i) {
    SetViewport(32 + 32 * i, 64, 32, 32);
    if (i == red) {
      SetColor(255, 0, 0);
    } else {
      SetColor(0, 0, 255);
    }
    DrawRect(static_cast<float>(32 + 32 * i), 64, 32, 32);
    SetColor(255, 255, 255);
    DrawOval(static_cast<float>(40 + 32 * i), 72, 16, 16);
  }
  SetViewport(0, 0, kWidth, kHeight);
}

TEST(SdlDamage, AFrameIsDrawnAgainOnlyWhereItChanged) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform::ResetForTesting();
  ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
  ASSERT_EQ(platform::PresentPathForTesting(), "pbuffer");
  const std::vector<ClipRect> whole = {{0, 0, kWidth, kHeight}};

  DrawCells(0);
  Flip(0);
  EXPECT_EQ(platform::DrawnAreasForTesting(), whole) << "the first frame";
  DrawCells(0);
  Flip(0);
  EXPECT_EQ(platform::DrawnAreasForTesting(), std::vector<ClipRect>{}) << "nothing changed";
  DrawCells(2);
  Flip(0);
  // Cell 0 (32..64) and cell 2 (96..128) changed, each two tiles wide and two high.
  EXPECT_EQ(platform::DrawnAreasForTesting(), (std::vector<ClipRect>{{32, 64, 32, 32}, {96, 64, 32, 32}}));

  platform::SetRenderShortcutsForTesting(false);
  DrawCells(2);
  Flip(0);
  EXPECT_EQ(platform::DrawnAreasForTesting(), whole) << "shortcuts off";
  platform::ResetForTesting();
}

}  // namespace
