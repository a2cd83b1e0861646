// The frame record replayed without graphics: every batch it hands over is well formed (whole triangles of
// vertices that exist, on the surface drawn into), through damage, atlas cells, a full atlas and a full set
// of batches. Run under the sanitizers, this is where the replay's index arithmetic is checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logging_target.h"
#include "platform/backend.h"
#include "platform/font.h"
#include "platform/frame/frame_record.h"

namespace {

using platform::ClipRect;
using platform::DrawState;
using platform::FrameRecord;

constexpr int kWidth = 480;
constexpr int kHeight = 500;

DrawState State(int shade, ClipRect clip, float alpha = 1.0f, int blend = ALPHABLEND) {
  DrawState s;
  s.r = static_cast<uint8_t>(shade);
  s.g = static_cast<uint8_t>(shade * 7);
  s.b = static_cast<uint8_t>(shade * 13);
  s.alpha = alpha;
  s.blend = blend;
  s.clip = clip;
  return s;
}

// A board of 60 x 60 cells of 8 pixels: an opaque square and a dot per cell, alternately blended, in
// `colours` different colours from `shift` on, and a dot that overflows its cell on every seventh.
void Board(FrameRecord& frame, int colours, int shift) {
  frame.Clear(255, 255, 255);
  for (int i = 0; i < 3600; ++i) {
    const ClipRect cell{(i % 60) * 8, (i / 60) * 8, 8, 8};
    const auto x = static_cast<float>(cell.x);
    const auto y = static_cast<float>(cell.y);
    frame.FillRect(x, y, 8, 8, State((i + shift) % colours, cell));
    const float grow = i % 7 == 0 ? 6.0f : 0.0f;
    frame.FillOval(x + 1 - grow, y + 1 - grow, 6 + 2 * grow, 6 + 2 * grow,
                   State(200, cell, 0.5f, i % 2 == 0 ? ALPHABLEND : LIGHTBLEND));
  }
}

TEST(FrameRecord, ReplaysLargeFramesAsWellFormedBatches) {
  for (const bool cells : {true, false}) {
    LoggingTarget target(kWidth, kHeight, cells);
    FrameRecord frame(target, kWidth, kHeight, true);
    // Few colours: the atlas holds them all. Then over 512 colours: it fills and is emptied while drawing.
    // Then a shift of the colours, which changes every cell.
    Board(frame, 5, 0);
    frame.Replay(false);
    Board(frame, 5, 0);
    frame.Replay(true);
    EXPECT_TRUE(frame.ReplayedAreas().empty());
    for (const int shift : {0, 1}) {
      Board(frame, 900, shift);
      frame.Replay(true);
      ASSERT_FALSE(HasFailure()) << (cells ? "with" : "without") << " atlas cells";
    }
    EXPECT_EQ(target.cellBatches > 0, cells);
  }
}

TEST(FrameRecord, StripsOfCellsAlikeAreWellFormed) {
  // A board of 120 x 120 cells of 4 pixels drawn a column at a time, each column's cells alike: strips, cut
  // to the longest the atlas takes. Each frame gives the columns new looks, more than the atlas holds.
  LoggingTarget target(kWidth, kHeight, true);
  FrameRecord frame(target, kWidth, kHeight, true);
  for (int shift = 0; shift < 8; ++shift) {
    frame.Clear(255, 255, 255);
    for (int i = 0; i < 120 * 120; ++i) {
      const ClipRect cell{(i / 120) * 4, (i % 120) * 4, 3, 3};
      const auto x = static_cast<float>(cell.x);
      const auto y = static_cast<float>(cell.y);
      frame.FillRect(x, y, 3, 3, State(i / 120 + shift * 120, cell));
      frame.FillOval(x - 1, y - 2, 5, 4, State(255, cell, 0.4f));
    }
    frame.Replay(true);
    ASSERT_FALSE(HasFailure()) << "frame " << shift;
  }
  EXPECT_GT(target.cellBatches, 0);
}

TEST(FrameRecord, AFadeOverAFiveByFiveBoardIsDrawnIntoTheAtlasOnlyOnce) {
  // The default window's 5 x 5 board: glass cells of 63 x 63 pixels, nine of them fading over twenty frames
  // again and again, each frame of the fade a look of its own. After the first fade every look is in the
  // atlas: nothing more is drawn into it.
  LoggingTarget target(kWidth, kHeight, true);
  FrameRecord frame(target, kWidth, kHeight, true);
  int drawnInto = 0;
  for (int f = 0; f < 60; ++f) {
    if (f == 20) drawnInto = target.cellBatches;
    frame.Clear(255, 255, 255);
    for (int i = 0; i < 25; ++i) {
      const ClipRect cell{11 + 65 * (i % 5), 101 + 65 * (i / 5), 63, 63};
      const auto x = static_cast<float>(cell.x);
      const auto y = static_cast<float>(cell.y);
      frame.FillRect(x, y, 63, 63, State(100, cell));
      frame.FillOval(x - 22, y - 33, 105, 65, State(255, cell, 0.4f));
      if (i % 5 == 0 || i % 5 == 4 || i < 5 || i >= 20) continue;  // the middle nine fade
      frame.FillRect(x, y, 63, 63, State(200, cell, static_cast<float>(20 - f % 20) / 20.0f));
      frame.FillOval(x - 22, y - 33, 105, 65, State(255, cell, 0.4f));
      frame.FillRect(x, y, 63, 63, State(f % 20, cell, 1.0f, LIGHTBLEND));
    }
    frame.Replay(false);
  }
  EXPECT_GT(drawnInto, 0);
  EXPECT_EQ(target.cellBatches, drawnInto);
}

TEST(FrameRecord, LargeOvalsCutByARedrawnAreaAreWellFormed) {
  // Glass cells of 150 pixels with their highlights drawn from masks, then one cell changed: the area drawn
  // again cuts through the highlights around it, parts of which lie wholly outside it.
  LoggingTarget target(kWidth, kHeight, true);
  FrameRecord frame(target, kWidth, kHeight, true);
  for (const int changed : {-1, 4, 5}) {
    frame.Clear(255, 255, 255);
    for (int i = 0; i < 9; ++i) {
      const ClipRect cell{10 + 152 * (i % 3), 20 + 152 * (i / 3), 150, 150};
      const auto x = static_cast<float>(cell.x);
      const auto y = static_cast<float>(cell.y);
      frame.FillRect(x, y, 150, 150, State(i == changed ? 30 : 100, cell));
      frame.FillOval(x - 50, y - 75, 250, 150, State(255, cell, 0.4f));
    }
    frame.Replay(changed >= 0);
    ASSERT_FALSE(HasFailure()) << "cell " << changed << " changed";
  }
  EXPECT_GT(target.cellBatches, 0);
}

TEST(FrameRecord, FramesOfADragStretchOneMaskAndTheFrameAfterIsDrawnWhole) {
  // Large ovals cut by their cells and by the window's edges, at two sizes in a row (a drag), then the size
  // holds and nothing changes but one cell.
  LoggingTarget target(kWidth, kHeight, true);
  FrameRecord frame(target, kWidth, kHeight, true);
  const auto cells = [&](int width, int changed) {
    frame.Clear(255, 255, 255);
    for (int i = 0; i < 9; ++i) {
      const int side = width / 3 - 2;
      const ClipRect cell{(side + 2) * (i % 3) - 20, 30 + (side + 2) * (i / 3), side, side};
      const auto x = static_cast<float>(cell.x);
      const auto y = static_cast<float>(cell.y);
      const auto s = static_cast<float>(side);
      frame.FillRect(x, y, s, s, State(i == changed ? 30 : 100, cell));
      frame.FillOval(x - s / 3, y - s / 2, s * 1.66f, s,
                     State(255, cell, 0.4f, i % 2 ? LIGHTBLEND : ALPHABLEND));
    }
  };
  const platform::PixelBox window{0, 0, kWidth - 40, kHeight - 40};
  for (const int shrink : {20, 40}) {
    frame.Resize(kWidth - shrink, kHeight - shrink, true);
    cells(kWidth - shrink, -1);
    frame.Replay(true);
    ASSERT_FALSE(HasFailure()) << "a frame of the drag at " << kWidth - shrink;
  }
  EXPECT_EQ(target.masksMade, 1) << "one mask, made once";
  cells(kWidth - 40, 4);
  frame.Replay(true);
  EXPECT_EQ(frame.ReplayedAreas(), std::vector<platform::PixelBox>{window}) << "once the size holds";
  cells(kWidth - 40, 5);
  frame.Replay(true);
  EXPECT_NE(frame.ReplayedAreas(), std::vector<platform::PixelBox>{window}) << "and then where it changed";
}

TEST(FrameRecord, ManyOverlappingBlendsFillTheBatchesAndGoOn) {
  LoggingTarget target(kWidth, kHeight, false);
  FrameRecord frame(target, kWidth, kHeight, true);
  frame.Clear(0, 0, 0);
  // Each square covers the one before and blends otherwise: a batch each, more than the batcher holds.
  for (int i = 0; i < 600; ++i) {
    frame.FillRect(10, 10, 40, 40,
                   State(i, {0, 0, kWidth, kHeight}, 0.5f, i % 2 == 0 ? ALPHABLEND : LIGHTBLEND));
  }
  frame.Replay(false);
  EXPECT_EQ(target.batches, 600);
  EXPECT_EQ(target.triangles, 2u * 600);
}

TEST(FrameRecord, ClipsTextAndShapesAtTheWindowAndAtOddClips) {
  const IncbinData data = EmbeddedFontData();
  const std::shared_ptr<TImageFont> font = TImageFont::FromTrueType(data.data, data.size, 22, true);
  ASSERT_NE(font, nullptr);
  LoggingTarget target(kWidth, kHeight, true);
  FrameRecord frame(target, kWidth, kHeight, true);
  const ClipRect clips[] = {{0, 0, kWidth, kHeight},   {-50, -50, 100, 100},
                            {kWidth - 30, 5, 400, 30}, {10, 10, 0, 5},
                            {2147483000, 0, 10, 10},   {100, 100, 2147483647, 2147483647}};
  for (const float scale : {1.0f, -1.5f, 0.25f}) {
    frame.Clear(10, 20, 30);
    for (const ClipRect& clip : clips) {
      const DrawState s = State(90, clip);
      frame.DrawGlyphs(*font, "Tessaly 0123 !?", -20, 470, scale, scale, s);
      frame.DrawGlyphs(*font, "Score", static_cast<float>(kWidth) - 40, -10, scale, -scale, s);
      frame.FillOval(-30, -30, 90 * scale, 70, s);
      frame.FillOval(static_cast<float>(kWidth) - 20, 480, 60, 60 * scale, s);
      frame.FillRect(-5, -5, 1e9f, 20 * scale, s);
    }
    frame.Replay(true);
    ASSERT_FALSE(HasFailure()) << "scale " << scale;
  }
  EXPECT_GT(target.triangles, 0u);
}

}  // namespace
