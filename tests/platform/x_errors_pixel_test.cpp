// On X11, a request the X server refuses does not end the game (Xlib's own handler prints and exits), unless
// the game's window is gone; and a fullscreen window on a server without a window manager covers the screen,
// so that its frames fit it. Runs under a private Xvfb, which has no window manager; skipped elsewhere.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/testing/reset.h"

// Last: X11's macros (None, Status, ...) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

bool OnX11() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The display and window of the open game window.
SDL_SysWMinfo GameWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) != SDL_TRUE) info = SDL_SysWMinfo{};
  return info;
}

// A frame with something in it, shown: the first by a buffer swap, the ones after by copies to the window.
void ShowFrame() {
  AppTerminate();  // delivers the window's events
  SetClsColor(255, 255, 255);
  Cls();
  SetColor(255, 165, 0);
  DrawRect(50, 40, 60, 60);
  Flip(0);
}

// The number of lines in text.
int Lines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

TEST(XErrors, ARefusedRequestIsToldOnceAndTheGameGoesOn) {
  if (!OnX11()) GTEST_SKIP() << "runs on x11, under Xvfb";
  platform::ResetForTesting();
  // Twice: each window's GL context is made under SDL's own temporary handler, which must give ours back.
  for (int window = 0; window < 2; ++window) {
    ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
    const SDL_SysWMinfo info = GameWindow();
    ASSERT_NE(info.info.x11.display, nullptr);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      XFreePixmap(info.info.x11.display, 0x1);  // no such pixmap: BadPixmap
      XSync(info.info.x11.display, False);
      ShowFrame();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    if (window == 0) {
      EXPECT_EQ(Lines(told), 1) << told;
      EXPECT_NE(told.find("tessaly: the display refused a request"), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "") << "a refusal is told once in a run";
    }
  }
  platform::ResetForTesting();
}

TEST(XErrors, AFullscreenWindowWithoutAWindowManagerCoversTheScreen) {
  if (!OnX11()) GTEST_SKIP() << "runs on x11, under Xvfb";
  platform::ResetForTesting();
  testing::internal::CaptureStderr();
  ASSERT_EQ(Graphics(kWidth, kHeight, 0, 60, GRAPHICS_FULLSCREEN), 1) << GraphicsError();
  const SDL_SysWMinfo info = GameWindow();
  ASSERT_NE(info.info.x11.display, nullptr);
  Display* const display = info.info.x11.display;
  for (int i = 0; i < 3; ++i) ShowFrame();
  XWindowAttributes window{};
  XWindowAttributes screen{};
  ASSERT_NE(XGetWindowAttributes(display, info.info.x11.window, &window), 0);
  ASSERT_NE(XGetWindowAttributes(display, DefaultRootWindow(display), &screen), 0);
  EXPECT_EQ(window.width, screen.width);
  EXPECT_EQ(window.height, screen.height);
  EXPECT_EQ(GraphicsWidth(), screen.width);
  EXPECT_EQ(GraphicsHeight(), screen.height);

  // Back to a window of its own size, and fullscreen again.
  ToggleFullscreen();
  for (int i = 0; i < 3; ++i) ShowFrame();
  ASSERT_NE(XGetWindowAttributes(display, info.info.x11.window, &window), 0);
  EXPECT_EQ(window.width, kWidth);
  EXPECT_EQ(window.height, kHeight);
  EXPECT_EQ(GraphicsWidth(), kWidth);
  ToggleFullscreen();
  for (int i = 0; i < 3; ++i) ShowFrame();
  ASSERT_NE(XGetWindowAttributes(display, info.info.x11.window, &window), 0);
  EXPECT_EQ(window.width, screen.width);
  EXPECT_EQ(GraphicsWidth(), screen.width);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the X server refused the frames";
  platform::ResetForTesting();
}

// Another program destroys the game's window: nothing is left to show the game or to close it with.
void PlayOnAfterTheWindowIsDestroyed() {
  platform::ResetForTesting();
  if (Graphics(kWidth, kHeight) != 1) std::exit(3);
  const SDL_SysWMinfo info = GameWindow();
  ShowFrame();
  Display* const other = XOpenDisplay(nullptr);
  if (other == nullptr) std::exit(4);
  XDestroyWindow(other, info.info.x11.window);
  XSync(other, False);
  XCloseDisplay(other);
  for (int i = 0; i < 100; ++i) ShowFrame();
  std::exit(0);
}

TEST(XErrorsDeathTest, TheWindowDestroyedByAnotherProgramEndsTheGame) {
  if (!OnX11()) GTEST_SKIP() << "runs on x11, under Xvfb";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayOnAfterTheWindowIsDestroyed(), testing::ExitedWithCode(1),
              "tessaly: the game's window was destroyed by another program");
}

// A library that ends the program from inside Xlib (as Xlib's own error handler does): exit's destructors
// must not call into the display, which is in the middle of a request and never answers them.
int ExitAtOnce(Display* /*display*/, XErrorEvent* /*error*/) { std::exit(5); }

void ExitInsideXlib() {
  alarm(10);  // a guard: a program that hangs ends with SIGALRM, which the test does not expect
  platform::ResetForTesting();
  if (Graphics(kWidth, kHeight) != 1) std::exit(3);
  ShowFrame();
  const SDL_SysWMinfo info = GameWindow();
  XSetErrorHandler(ExitAtOnce);
  XFreePixmap(info.info.x11.display, 0x1);
  XSync(info.info.x11.display, False);
  std::exit(4);
}

TEST(XErrorsDeathTest, AnExitBegunInsideXlibEndsWithoutWaitingOnTheDisplay) {
  if (!OnX11()) GTEST_SKIP() << "runs on x11, under Xvfb";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitInsideXlib(), testing::ExitedWithCode(5), "");
}

}  // namespace
