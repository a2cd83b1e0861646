// A window dragged through sizes: frames drawn while it is dragged may be rough, but the first frame after a
// single resize, and the first once the size holds after a drag, are the exact frames drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/sdl_probes.h"

namespace {

using platform::Pixel;

constexpr int kOpenWidth = 480;
constexpr int kOpenHeight = 600;

class SdlDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::ResetForTesting();
    ASSERT_EQ(Graphics(kOpenWidth, kOpenHeight, 0, 60, GRAPHICS_RESIZABLE), 1) << GraphicsError();
    const IncbinData data = EmbeddedFontData();
    RegisterIncbin("ARLRDBD.TTF", data.data, data.size);
  }
  void TearDown() override { platform::ResetForTesting(); }

  // The window takes this size; the next frame begins at it.
  static void ResizeTo(int width, int height) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
    MouseX();  // delivers the window's event
  }

  // One frame as a game lays it out for the window: its font made again whenever the height changed (22
  // pixels at 500), glass cells with large highlight ovals, a fading one with an additive flash, and text.
  // The frame's pixels are read before it is shown.
  std::vector<Pixel> DrawFrame() {
    SetViewport(0, 0, kOpenWidth, kOpenHeight);
    SetClsColor(255, 255, 255);
    Cls();
    const int w = GraphicsWidth();
    const int h = GraphicsHeight();
    if (h != fontHeight_ || !font_) {
      font_ = LoadImageFont("incbin::ARLRDBD.TTF", 22 * h / 500);
      fontHeight_ = h;
    }
    SetImageFont(font_);
    SetOrigin(0, 0);
    SetScale(1, 1);
    const int pitch = w / 5;
    for (int k = 0; k < 12; ++k) {
      const int x = (k % 4) * pitch + 10;
      const int y = (k / 4) * pitch + 60;
      SetViewport(x, y, pitch - 2, pitch - 2);
      SetBlend(ALPHABLEND);
      SetAlpha(1);
      SetColor(k % 2 == 0 ? 255 : 120, 165, k * 20);
      DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(pitch),
               static_cast<float>(pitch));
      SetColor(255, 255, 255);
      SetAlpha(0.4f);
      DrawOval(static_cast<float>(x - pitch / 3), static_cast<float>(y - pitch / 2),
               static_cast<float>(pitch) * 1.6666666f, static_cast<float>(pitch));
      if (k == 5) {
        SetBlend(LIGHTBLEND);
        SetAlpha(0.5f);
        SetColor(90, 90, 90);
        DrawOval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(pitch) * 0.8f,
                 static_cast<float>(pitch) * 0.6f);
      }
    }
    SetViewport(0, 0, w, h);
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(20, 20, 90);
    DrawText("Score: 1234  Moves: 35", 10, 10);
    DrawText("Paused", 10, static_cast<float>(h) - 40);
    return platform::ReadPixelsForTesting({0, 0, w, h});
  }

  // The frame at the window's size as a fresh start at it draws it: its font rasterised at that size, every
  // primitive drawn in place.
  std::vector<Pixel> ExactFrame() {
    platform::SetRenderShortcutsForTesting(false);
    font_.reset();
    std::vector<Pixel> frame = DrawFrame();
    Flip(0);
    platform::SetRenderShortcutsForTesting(true);
    return frame;
  }

  static int Differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] == b[i] ? 0 : 1;
    return differ;
  }

  ImageFont font_;
  int fontHeight_ = 0;
};

TEST_F(SdlDrag, ASingleResizeAndTheEndOfADragShowTheExactFrame) {
  DrawFrame();
  Flip(0);

  ResizeTo(440, 560);
  const std::vector<Pixel> single = DrawFrame();
  Flip(0);
  EXPECT_EQ(Differing(single, ExactFrame()), 0) << "the first frame after one resize";

  // A new size every frame: the second and later are drawn while the window is dragged.
  std::vector<Pixel> dragged;
  for (const auto& [w, h] : {std::pair{420, 540}, {400, 520}, {380, 500}, {420, 470}}) {
    ResizeTo(w, h);
    dragged = DrawFrame();
    Flip(0);
  }
  const std::vector<Pixel> held = DrawFrame();
  Flip(0);
  const std::vector<Pixel> exact = ExactFrame();
  EXPECT_GT(Differing(dragged, exact), 0) << "the frames of the drag were drawn roughly";
  EXPECT_EQ(Differing(held, exact), 0) << "the first frame once the size holds";
  EXPECT_FALSE(font_->IsStandIn());
}

}  // namespace
