// The window's size and fullscreen through the platform: a new size taken at a frame's start, the keys that
// switch fullscreen.
#include <gtest/gtest.h>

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

}  // namespace
