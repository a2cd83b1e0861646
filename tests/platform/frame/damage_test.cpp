// Damage: two frames recorded one after the other, and the areas the second is replayed in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logging_target.h"
#include "platform/backend.h"
#include "platform/frame/frame_record.h"

namespace {

using platform::ClipRect;
using platform::DrawState;
using platform::FrameRecord;
using platform::PixelBox;

// 20 x 6 tiles of 16 pixels, the last column and row cut short.
constexpr int kWidth = 312;
constexpr int kHeight = 90;
constexpr ClipRect kWindow{0, 0, kWidth, kHeight};

DrawState Colour(uint8_t r, uint8_t g, uint8_t b, ClipRect clip = kWindow, float alpha = 1.0f,
                 int blend = ALPHABLEND) {
  DrawState s;
  s.r = r;
  s.g = g;
  s.b = b;
  s.alpha = alpha;
  s.blend = blend;
  s.clip = clip;
  return s;
}

// What a frame changes from a board of 4 x 2 cells of 16 pixels at (16, 16), each a grey square with a
// white dot, clipped to the cell, on a white background.
struct Changes {
  int redCell = -1;     // this cell is red
  int fadedDot = -1;    // this cell's dot is half transparent
  int missingDot = -1;  // this cell has no dot
  uint8_t background = 255;
};

void Board(FrameRecord& frame, const Changes& c = {}) {
  frame.Clear(c.background, c.background, c.background);
  for (int i = 0; i < 8; ++i) {
    const ClipRect cell{16 + 16 * (i % 4), 16 + 16 * (i / 4), 16, 16};
    const auto x = static_cast<float>(cell.x);
    const auto y = static_cast<float>(cell.y);
    frame.FillRect(x, y, 16, 16, i == c.redCell ? Colour(255, 0, 0, cell) : Colour(128, 128, 128, cell));
    if (i != c.missingDot)
      frame.FillOval(x + 3, y + 3, 10, 10, Colour(255, 255, 255, cell, i == c.fadedDot ? 0.5f : 1));
  }
}

struct Case {
  std::string name;
  std::function<void(FrameRecord&)> first;
  std::function<void(FrameRecord&)> second;
  std::vector<PixelBox> replayed;  // where the second frame is drawn again
};

std::vector<PixelBox> SecondFrameAreas(const Case& c) {
  LoggingTarget target(kWidth, kHeight, false);
  FrameRecord frame(target, kWidth, kHeight, true);
  c.first(frame);
  frame.Replay(false);
  c.second(frame);
  frame.Replay(true);
  return frame.ReplayedAreas();
}

TEST(Damage, OnlyWhatChangedIsDrawnAgain) {
  const auto board = [](const Changes& c) { return [c](FrameRecord& f) { Board(f, c); }; };
  const auto scattered = [](bool on) {
    return [on](FrameRecord& f) {
      f.Clear(0, 0, 0);
      // A pixel in every other tile of rows 0, 2 and 4: 30 separate changes.
      for (float y = 5; y < kHeight && on; y += 32) {
        for (float x = 5; x < kWidth; x += 32) f.FillRect(x, y, 1, 1, Colour(9, 9, 9));
      }
    };
  };
  const auto bar = [](float w, ClipRect clip, uint8_t shade) {
    return [=](FrameRecord& f) {
      f.Clear(255, 255, 255);
      f.FillRect(16, 64, w, 8, Colour(shade, shade, shade, clip));
    };
  };
  const std::vector<Case> cases = {
      {"nothing changed", board({}), board({}), {}},
      {"one cell's colour", board({}), board({.redCell = 1}), {{32, 16, 48, 32}}},
      {"a dot's alpha", board({}), board({.fadedDot = 6}), {{48, 32, 64, 48}}},
      {"a dot taken away", board({}), board({.missingDot = 0}), {{16, 16, 32, 32}}},
      {"two cells of a row join", board({.redCell = 1}), board({.redCell = 2}), {{32, 16, 64, 32}}},
      {"two cells of a column join", board({.redCell = 1}), board({.redCell = 5}), {{32, 16, 48, 48}}},
      {"the clear colour", board({}), board({.background = 0}), {{0, 0, kWidth, kHeight}}},
      {"a clip that shows more", bar(32, {16, 64, 16, 8}, 0), bar(32, kWindow, 0), {{16, 64, 48, 80}}},
      {"a colour across two tiles", bar(24, kWindow, 0), bar(24, kWindow, 50), {{16, 64, 48, 80}}},
      {"a move within a tile",
       bar(8, kWindow, 0),
       [](FrameRecord& f) {
         f.Clear(255, 255, 255);
         f.FillRect(17, 64, 8, 8, Colour(0, 0, 0));
       },
       {{16, 64, 32, 80}}},
      {"the last tiles are cut at the window's edge",
       [](FrameRecord& f) { f.Clear(255, 255, 255); },
       [](FrameRecord& f) {
         f.Clear(255, 255, 255);
         f.FillRect(kWidth - 3, kHeight - 3, 2, 2, Colour(0, 0, 0));
       },
       {{304, 80, kWidth, kHeight}}},
      {"over sixteen changes become one box", scattered(false), scattered(true), {{0, 0, 304, 80}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondFrameAreas(c), c.replayed) << c.name;
}

TEST(Damage, FramesAreDrawnWholeWhenNothingCanBeKept) {
  const std::vector<PixelBox> whole = {{0, 0, kWidth, kHeight}};
  LoggingTarget target(kWidth, kHeight, false);
  // The target lost the last frame (a buffer swap): the frame is drawn whole, although it did not change.
  FrameRecord lost(target, kWidth, kHeight, true);
  Board(lost);
  lost.Replay(true);
  Board(lost);
  lost.Replay(false);
  EXPECT_EQ(lost.ReplayedAreas(), whole);
  // Without damage tracking, and with reuse switched off.
  FrameRecord untracked(target, kWidth, kHeight, false);
  FrameRecord noReuse(target, kWidth, kHeight, true);
  noReuse.SetReuse(false);
  for (FrameRecord* frame : {&untracked, &noReuse}) {
    Board(*frame);
    frame->Replay(false);
    Board(*frame);
    frame->Replay(true);
    EXPECT_EQ(frame->ReplayedAreas(), whole);
  }
}

TEST(Damage, DrawingWithoutAClearGoesOnTopOfTheWholeWindow) {
  LoggingTarget target(kWidth, kHeight, false);
  FrameRecord frame(target, kWidth, kHeight, true);
  Board(frame);
  EXPECT_TRUE(frame.Replay(false));
  frame.FillRect(20, 20, 4, 4, Colour(0, 0, 0));
  EXPECT_FALSE(frame.Replay(true)) << "the target does not show a whole frame of this record";
  EXPECT_EQ(frame.ReplayedAreas(), (std::vector<PixelBox>{{0, 0, kWidth, kHeight}}));
  const int batches = target.batches;
  EXPECT_FALSE(frame.Replay(true));  // nothing recorded: nothing drawn
  EXPECT_EQ(target.batches, batches);
}

}  // namespace
