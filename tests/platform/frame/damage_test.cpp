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

// With `grouped`, each cell is a group keyed by how it looks; returns how many were repeated.
int Board(FrameRecord& frame, const Changes& c = {}, bool grouped = false) {
  frame.Clear(c.background, c.background, c.background);
  int repeated = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t key = 1 + (i == c.redCell) + 2 * (i == c.fadedDot) + 4 * (i == c.missingDot) + 8 * i;
    if (grouped && frame.RepeatGroup(static_cast<size_t>(i), key)) {
      ++repeated;
      continue;
    }
    const ClipRect cell{16 + 16 * (i % 4), 16 + 16 * (i / 4), 16, 16};
    const auto x = static_cast<float>(cell.x);
    const auto y = static_cast<float>(cell.y);
    frame.FillRect(x, y, 16, 16, i == c.redCell ? Colour(255, 0, 0, cell) : Colour(128, 128, 128, cell));
    if (i != c.missingDot)
      frame.FillOval(x + 3, y + 3, 10, 10, Colour(255, 255, 255, cell, i == c.fadedDot ? 0.5f : 1));
    if (grouped) frame.EndGroup();
  }
  return repeated;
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

TEST(Damage, GroupsRepeatedFromTheLastFrameDrawWhatTheirCallsWould) {
  // Three frames, each cell a group: what is drawn again of the second and third frames, and how much, is
  // what the same frames drawn call by call give.
  struct Frames {
    std::string name;
    Changes first, second;
    int repeated;  // groups repeated in the second frame
  };
  const std::vector<Frames> cases = {
      {"nothing changed", {}, {}, 8},
      {"one cell's colour", {}, {.redCell = 1}, 7},
      {"a dot's alpha and a dot taken away", {}, {.fadedDot = 6, .missingDot = 0}, 6},
      {"two cells of a row join", {.redCell = 1}, {.redCell = 2}, 6},
      {"the clear colour", {}, {.background = 0}, 8},
  };
  for (const Frames& c : cases) {
    std::vector<PixelBox> areas[2];
    size_t triangles[2] = {};
    for (const bool grouped : {false, true}) {
      LoggingTarget target(kWidth, kHeight, false);
      FrameRecord frame(target, kWidth, kHeight, true);
      Board(frame, c.first, grouped);
      frame.Replay(false);
      const size_t before = target.triangles;
      EXPECT_EQ(Board(frame, c.second, grouped), grouped ? c.repeated : 0) << c.name;
      frame.Replay(true);
      areas[grouped] = frame.ReplayedAreas();
      EXPECT_EQ(Board(frame, c.second, grouped), grouped ? 8 : 0) << c.name;
      frame.Replay(true);
      EXPECT_EQ(frame.ReplayedAreas(), std::vector<PixelBox>{}) << c.name << ": the third frame";
      triangles[grouped] = target.triangles - before;
    }
    EXPECT_EQ(areas[1], areas[0]) << c.name;
    EXPECT_EQ(triangles[1], triangles[0]) << c.name;
  }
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
