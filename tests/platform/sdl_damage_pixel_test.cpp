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

// Cells 3 and 5 of DrawCells's row as one kept group (with `key`, when `kept` is false the calls are made
// as usual), and a cell drawn after it in whatever state the group left.
int DrawGroupedFrame(uint64_t key, uint8_t shade, bool kept = true) {
  SetClsColor(255, 255, 255);
  Cls();
  SetColor(0, 0, 0);
  SetAlpha(1.0f);
  int drawn = 0;
  if (!kept || !RepeatGroup(key)) {
    ++drawn;
    for (const int i : {3, 5}) {
      SetViewport(32 + 32 * i, 64, 32, 32);
      SetColor(shade, 0, 255);
      DrawRect(static_cast<float>(32 + 32 * i), 64, 32, 32);
      SetColor(255, 255, 255);
      SetAlpha(0.5f);
      DrawOval(static_cast<float>(40 + 32 * i), 72, 16, 16);
    }
    if (kept) EndGroup();
  }
  // Clipped to cell 5 and half transparent white, as the group left it.
  DrawRect(192, 64, 16, 16);
  SetViewport(0, 0, kWidth, kHeight);
  SetAlpha(1.0f);
  return drawn;
}

TEST(SdlDamage, AKeptGroupIsDrawnAgainWithoutItsCallsAndLooksTheSame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform::ResetForTesting();
  ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
  const ClipRect row{0, 64, kWidth, 32};

  DrawGroupedFrame(7, 0, false);
  Flip(0);
  const auto expected = platform::ReadPixelsForTesting(row);

  EXPECT_EQ(DrawGroupedFrame(7, 0), 1) << "nothing kept yet";
  Flip(0);
  EXPECT_EQ(platform::ReadPixelsForTesting(row), expected);
  EXPECT_EQ(DrawGroupedFrame(7, 0), 0) << "the same key and starting state";
  Flip(0);
  EXPECT_EQ(platform::ReadPixelsForTesting(row), expected) << "the group and the state it left";
  EXPECT_EQ(platform::DrawnAreasForTesting(), std::vector<ClipRect>{}) << "nothing changed";

  EXPECT_EQ(DrawGroupedFrame(8, 200), 1) << "another key";
  Flip(0);
  EXPECT_NE(platform::ReadPixelsForTesting(row), expected);
  EXPECT_EQ(DrawGroupedFrame(8, 200), 0);

  // The state a group starts with is part of its key.
  SetClsColor(255, 255, 255);
  Cls();
  SetColor(9, 9, 9);
  EXPECT_FALSE(RepeatGroup(8)) << "another starting colour";
  EndGroup();
  Flip(0);

  // Inside a group nothing nests; text keeps a group from being repeated; so does reuse switched off.
  for (int frame = 0; frame < 2; ++frame) {
    Cls();
    EXPECT_FALSE(RepeatGroup(11)) << "frame " << frame;
    EXPECT_FALSE(RepeatGroup(12));
    EndGroup();
    DrawText("a", 10, 10);
    EndGroup();
    Flip(0);
  }
  platform::SetRenderShortcutsForTesting(false);
  EXPECT_EQ(DrawGroupedFrame(7, 0), 1) << "shortcuts off";
  Flip(0);
  EXPECT_EQ(DrawGroupedFrame(7, 0), 1) << "shortcuts off";
  Flip(0);
  EXPECT_EQ(platform::ReadPixelsForTesting(row), expected);
  platform::ResetForTesting();
}

}  // namespace
