// On X11 a frame is shown by copying only what changed to the window: a window that was covered and
// uncovered (its contents lost) is shown whole again at the next frame. Runs under a private Xvfb; skipped
// on other drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/reset.h"
#include "platform/testing/sdl_probes.h"

// Last: X11's macros (None, Status, ...) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// What the window shows now, 0xRRGGBB per pixel, read from the X server.
std::vector<uint32_t> WindowPixels(const SDL_SysWMinfo& info) {
  std::vector<uint32_t> pixels;
  XImage* image =
      XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
  }
  XDestroyImage(image);
  return pixels;
}

// The same picture every frame: white, with an orange square.
void DrawFrame() {
  SetClsColor(255, 255, 255);
  Cls();
  SetColor(255, 165, 0);
  DrawRect(50, 40, 60, 60);
  Flip(0);
}

TEST(WindowContents, AWindowUncoveredIsShownWholeAtTheNextFrame) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "runs on x11, under Xvfb";
  platform::ResetForTesting();
  ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
  ASSERT_EQ(platform::PresentPathForTesting(), "copy");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info), SDL_TRUE);
  for (int i = 0; i < 3; ++i) DrawFrame();  // swapped in, then copied
  const std::vector<uint32_t> shown = WindowPixels(info);
  ASSERT_EQ(shown.size(), size_t{kWidth} * kHeight);

  // Another program's black window over the game's, then taken away: the server leaves its pixels behind
  // and tells the game that its window was exposed.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(info.info.x11.display, info.info.x11.window, DefaultRootWindow(info.info.x11.display),
                        0, 0, &x, &y, &child);
  const Window cover = XCreateSimpleWindow(other, DefaultRootWindow(other), x, y, kWidth, kHeight, 0,
                                           BlackPixel(other, 0), BlackPixel(other, 0));
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  XChangeWindowAttributes(other, cover, CWOverrideRedirect, &attributes);
  XMapRaised(other, cover);
  XSync(other, False);
  XUnmapWindow(other, cover);
  XDestroyWindow(other, cover);
  XSync(other, False);
  XCloseDisplay(other);

  // The game's next frames are the same picture; the first one after the exposure shows it whole. A few
  // frames allow for the server's notice to arrive.
  std::vector<uint32_t> after;
  for (int i = 0; i < 10 && after != shown; ++i) {
    AppTerminate();  // delivers the window's events
    DrawFrame();
    XSync(info.info.x11.display, False);
    after = WindowPixels(info);
  }
  EXPECT_TRUE(after == shown) << "the uncovered window does not show the frame";
  platform::ResetForTesting();
}

}  // namespace
