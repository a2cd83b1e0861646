// The window's size and fullscreen through the platform: a new size taken at a frame's start, the keys that
// switch fullscreen, fonts made while the window is dragged through sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

namespace hl = platform::headless;

TEST(WindowSize, ANewSizeIsTakenAtTheClearThatBeginsAFrame) {
  hl::Start(325, 500);
  EXPECT_FALSE(WindowResized());
  hl::ResizeWindow(800, 600);
  MouseX();  // the event arrives with an input query, in the middle of a frame
  EXPECT_EQ(GraphicsWidth(), 325) << "the frame being drawn keeps its size";
  EXPECT_FALSE(WindowResized());
  Cls();
  EXPECT_EQ(GraphicsWidth(), 800);
  EXPECT_EQ(GraphicsHeight(), 600);
  EXPECT_TRUE(WindowResized());
  EXPECT_FALSE(WindowResized()) << "once";
  int x = 0, y = 0, w = 0, h = 0;
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, 800) << "a viewport of the whole window stays the whole window";
  EXPECT_EQ(h, 600);

  SetViewport(10, 10, 50, 50);
  hl::ResizeWindow(400, 600);
  MouseX();
  Cls();
  EXPECT_TRUE(WindowResized());
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, 50) << "a viewport the game set stays as set";

  hl::ResizeWindow(400, 600);
  MouseX();
  Cls();
  EXPECT_FALSE(WindowResized()) << "the same size again is no change";
}

TEST(WindowSize, F11AndAltReturnSwitchFullscreenAndNoStateSeesThem) {
  hl::Start(325, 500);
  constexpr int kAlt = 4;
  TEvent altReturn = platform::MakeEvent(EVENT_KEYDOWN, KEY_RETURN, 0, 0);
  altReturn.mods = kAlt;

  hl::PressKey(KEY_F11);
  EXPECT_EQ(KeyHit(KEY_F11), 0);
  EXPECT_EQ(WindowState(), GRAPHICS_FULLSCREEN);
  hl::Events().Push(altReturn);
  EXPECT_EQ(KeyHit(KEY_RETURN), 0) << "Alt+Return does not also press Return";
  EXPECT_EQ(WindowState(), 0);
  hl::KeyDown(KEY_F11, true);
  EXPECT_EQ(WindowState(), 0) << "a held F11 switches once";
  hl::PressKey(KEY_RETURN);
  EXPECT_EQ(KeyHit(KEY_RETURN), 1);
  EXPECT_EQ(WindowState(), 0);
}

TEST(WindowSize, FontsMadeWhileTheWindowIsDraggedStandInUntilTheSizeHolds) {
  hl::Start(325, 500);
  const IncbinData data = EmbeddedFontData();
  RegisterIncbin("ARLRDBD.TTF", data.data, data.size);
  const std::string locator = "incbin::ARLRDBD.TTF";
  const ImageFont first = LoadImageFont(locator, 22);
  // Frame by frame, the window's new height (0: none) and whether the font made for it stands in.
  struct Frame {
    int height;
    bool standsIn;
  };
  const Frame frames[] = {
      {600, false},                // one resize: the exact font, as ever
      {0, false},   {700, false},  // the size held between: a single resize again
      {760, true},  {820, true},   // a new size in two frames running: the window is dragged
  };
  ImageFont font;
  for (const Frame& frame : frames) {
    if (frame.height != 0) hl::ResizeWindow(400, frame.height);
    MouseX();
    Cls();
    font = LoadImageFont(locator, 22 * GraphicsHeight() / 500);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->IsStandIn(), frame.standsIn) << "at " << GraphicsHeight();
    EXPECT_EQ(font->PixelSize(), 22 * GraphicsHeight() / 500);
  }
  EXPECT_TRUE(WindowResized());
  // A stand-in measures about as its exact font does.
  const ImageFont exact = TImageFont::FromTrueType(data.data, data.size, font->PixelSize(), true);
  const std::string text = "Score: 1234";
  EXPECT_NEAR(font->Width(text), exact->Width(text), exact->Width(text) / 20);
  EXPECT_NEAR(font->LineHeight(), exact->LineHeight(), 1);

  // The size holds: the stand-in, used, becomes the exact font.
  MouseX();
  Cls();
  EXPECT_FALSE(WindowResized()) << "no new size";
  SetImageFont(font);
  EXPECT_EQ(TextWidth(text), exact->Width(text));
  EXPECT_FALSE(font->IsStandIn());
  EXPECT_EQ(font->LineHeight(), exact->LineHeight());
  EXPECT_EQ(font->AtlasPixels(), exact->AtlasPixels());
  EXPECT_FALSE(first->IsStandIn());
}

}  // namespace
