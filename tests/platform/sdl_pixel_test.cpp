// The real SDL + OpenGL backend, offscreen: what the drawing calls put into the frame, and SDL input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/sdl_probes.h"

namespace {

using platform::Pixel;
using platform::ReadPixelForTesting;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Pixel kBackground{10, 20, 30};

// Opens a real window on the offscreen video driver, cleared to kBackground. A machine without an OpenGL
// renderer fails here: these tests are about that renderer and must not pass without it.
class SdlPixel : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::ResetForTesting();
    ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
    SetClsColor(kBackground.r, kBackground.g, kBackground.b);
    Cls();
  }
  void TearDown() override { platform::ResetForTesting(); }

  static ImageFont LoadGameFont(int size) {
    const IncbinData data = EmbeddedFontData();
    RegisterIncbin("ARLRDBD.TTF", data.data, data.size);
    ImageFont font = LoadImageFont("incbin::ARLRDBD.TTF", size);
    EXPECT_NE(font, nullptr);
    return font;
  }
};

// The smallest box holding every pixel of the window that matches, or nothing.
template <typename Match>
std::optional<platform::ClipRect> BoxOf(Match match) {
  const auto pixels = platform::ReadPixelsForTesting({0, 0, kWidth, kHeight});
  EXPECT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kHeight && !pixels.empty(); ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!match(pixels[static_cast<size_t>(y * kWidth + x)])) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  return platform::ClipRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool Near(const Pixel& a, const Pixel& b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST_F(SdlPixel, RectFillsWholePixelsInTheClampedColour) {
  SetColor(300, -5, 128);
  DrawRect(10, 20, 30, 15);
  const Pixel drawn{255, 0, 128};
  EXPECT_EQ(ReadPixelForTesting(10, 20), drawn);
  EXPECT_EQ(ReadPixelForTesting(39, 34), drawn);
  // The right and bottom edges are excluded: exactly 30 by 15 pixels.
  EXPECT_EQ(ReadPixelForTesting(40, 20), kBackground);
  EXPECT_EQ(ReadPixelForTesting(10, 35), kBackground);
  EXPECT_EQ(ReadPixelForTesting(9, 20), kBackground);
  EXPECT_EQ(ReadPixelForTesting(10, 19), kBackground);
}

TEST_F(SdlPixel, BlendModesMixWithWhatIsThere) {
  struct Case {
    const char* name;
    int blend;
    float alpha;
    Pixel colour;
    Pixel expected;  // over kBackground
  };
  const Case cases[] = {
      {"alpha blend, half", ALPHABLEND, 0.5f, {210, 0, 50}, {110, 10, 40}},
      {"alpha blend, opaque", ALPHABLEND, 1.0f, {210, 0, 50}, {210, 0, 50}},
      {"alpha blend, alpha clamped above 1", ALPHABLEND, 7.0f, {210, 0, 50}, {210, 0, 50}},
      {"alpha blend, invisible", ALPHABLEND, 0.0f, {210, 0, 50}, kBackground},
      {"light blend, half", LIGHTBLEND, 0.5f, {200, 100, 50}, {110, 70, 55}},
      {"light blend saturates", LIGHTBLEND, 1.0f, {250, 240, 230}, {255, 255, 255}},
  };
  int x = 0;
  for (const Case& c : cases) {
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    SetColor(c.colour.r, c.colour.g, c.colour.b);
    DrawRect(static_cast<float>(x), 0, 10, 10);
    const Pixel got = ReadPixelForTesting(x + 5, 5);
    EXPECT_TRUE(Near(got, c.expected)) << c.name << ": got " << got << ", expected " << c.expected;
    x += 10;
  }
}

TEST_F(SdlPixel, OvalStaysInsideTheViewport) {
  SetColor(0, 255, 0);
  // A circle of radius 40 around (70, 60), cut by a viewport across its upper half.
  SetViewport(20, 40, 100, 30);
  DrawOval(30, 20, 80, 80);
  const Pixel green{0, 255, 0};
  const auto box = BoxOf([&](const Pixel& p) { return p == green; });
  ASSERT_TRUE(box.has_value());
  // Nothing beyond the viewport; the circle's own sides inside it (x from 30 to 110 at its middle).
  EXPECT_EQ(box->y, 40);
  EXPECT_EQ(box->y + box->h, 70);
  EXPECT_GE(box->x, 30);
  EXPECT_LE(box->x + box->w, 110);
  EXPECT_GT(box->w, 70);
  // Inside the circle and the viewport: filled, right up to the viewport's edges.
  EXPECT_EQ(ReadPixelForTesting(70, 40), green);
  EXPECT_EQ(ReadPixelForTesting(70, 69), green);
  EXPECT_EQ(ReadPixelForTesting(35, 62), green);
  // Inside the viewport but outside the circle.
  EXPECT_EQ(ReadPixelForTesting(31, 41), kBackground);
}

TEST_F(SdlPixel, OvalFillsItsBoxLikeAnEllipse) {
  SetColor(255, 255, 0);
  DrawOval(20, 30, 100, 40);  // centre (70, 50), radii 50 and 20
  const Pixel yellow{255, 255, 0};
  const auto box = BoxOf([&](const Pixel& p) { return p == yellow; });
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(*box, (platform::ClipRect{20, 30, 100, 40}));
  EXPECT_EQ(ReadPixelForTesting(21, 31), kBackground);  // the corners of its box stay empty
  EXPECT_EQ(ReadPixelForTesting(118, 68), kBackground);
}

TEST_F(SdlPixel, OriginMovesDrawingButNotTheViewport) {
  SetColor(255, 255, 255);
  SetOrigin(30, 30);
  SetViewport(0, 0, 50, 50);
  DrawRect(0, 0, 40, 40);  // at (30, 30) to (70, 70), clipped at 50
  const Pixel white{255, 255, 255};
  EXPECT_EQ(ReadPixelForTesting(30, 30), white);
  EXPECT_EQ(ReadPixelForTesting(49, 49), white);
  EXPECT_EQ(ReadPixelForTesting(29, 35), kBackground);  // the origin moved the rect
  EXPECT_EQ(ReadPixelForTesting(50, 35), kBackground);  // the viewport did not move with it
}

TEST_F(SdlPixel, ClsFillsTheWholeWindowWhateverTheViewport) {
  SetViewport(10, 10, 5, 5);
  SetOrigin(7, 7);
  SetClsColor(1, 2, 3);
  Cls();
  const auto box = BoxOf([](const Pixel& p) { return p == Pixel{1, 2, 3}; });
  EXPECT_EQ(box, (platform::ClipRect{0, 0, kWidth, kHeight}));
}

TEST_F(SdlPixel, TextAppearsInItsColourWhereItsGlyphsSay) {
  const ImageFont font = LoadGameFont(22);
  ASSERT_NE(font, nullptr);
  SetImageFont(font);
  SetColor(0, 0, 255);
  const auto isText = [](const Pixel& p) { return p.b > kBackground.b + 40; };

  DrawText("HH", 20, 10);
  const auto full = BoxOf(isText);
  ASSERT_TRUE(full.has_value());
  // Fully covered pixels (inside the stems) are exactly the colour.
  EXPECT_EQ(ReadPixelForTesting(full->x + 1, full->y + full->h / 2), (Pixel{0, 0, 255}));
  // The glyph boxes: top at the baseline (y + ascender) less the bearing, one glyph's height tall.
  const GlyphInfo& h = font->Glyph('H');
  const int top = 10 + font->Ascender() - h.bearingY;
  EXPECT_NEAR(full->y, top, 1);
  EXPECT_NEAR(full->h, h.height, 1);
  EXPECT_NEAR(full->x, 20 + h.bearingX, 1);
  EXPECT_NEAR(full->x + full->w, 20 + h.advance + h.bearingX + h.width, 1);

  Cls();
  SetScale(0.5f, 0.5f);
  DrawText("HH", 20, 10);
  const auto half = BoxOf(isText);
  ASSERT_TRUE(half.has_value());
  EXPECT_NEAR(half->y, 10 + (font->Ascender() - h.bearingY) / 2.0, 1);
  EXPECT_NEAR(half->h, full->h / 2.0, 1);
  EXPECT_NEAR(half->w, full->w / 2.0, 1);
}

TEST_F(SdlPixel, TextIsClippedByTheViewport) {
  const ImageFont font = LoadGameFont(22);
  ASSERT_NE(font, nullptr);
  SetImageFont(font);
  SetColor(255, 0, 0);
  SetViewport(0, 0, 30, 20);
  DrawText("MMMM", 5, 5);
  const auto box = BoxOf([](const Pixel& p) { return p.r > kBackground.r + 40; });
  ASSERT_TRUE(box.has_value());
  EXPECT_LE(box->x + box->w, 30);
  EXPECT_LE(box->y + box->h, 20);
  EXPECT_GE(box->x + box->w, 29);  // the cut glyph still reaches the edge
}

// A font's texture belongs to one renderer: it must survive the window closing first, be made again for
// the next window, and stay valid until queued glyphs are drawn even when the font itself is dropped.
TEST_F(SdlPixel, FontOutlivesWindowsAndWindowsOutliveFonts) {
  ImageFont font = LoadGameFont(22);
  ASSERT_NE(font, nullptr);
  const auto drawText = [&] {
    SetImageFont(font);
    SetColor(255, 255, 255);
    DrawText("H", 10, 10);
    SetImageFont(nullptr);
  };
  const auto textShows = [] { return BoxOf([](const Pixel& p) { return p == Pixel{255, 255, 255}; }); };
  drawText();
  EXPECT_TRUE(textShows().has_value());

  EndGraphics();
  ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
  Cls();
  drawText();
  EXPECT_TRUE(textShows().has_value()) << "the atlas is uploaded again to the new renderer";

  Cls();
  drawText();
  font.reset();  // the last reference to the font goes while its glyphs wait in the batch
  EXPECT_TRUE(textShows().has_value());

  font = LoadGameFont(22);
  drawText();
  EndGraphics();  // the renderer goes first; the font released afterwards must not touch its texture
  font.reset();
}

TEST_F(SdlPixel, FlipShowsTheFrameAndKeepsTheWindowUsable) {
  SetColor(255, 0, 0);
  DrawRect(0, 0, 10, 10);
  Flip(-1);
  Flip(0);
  Cls();
  SetColor(0, 255, 0);
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(ReadPixelForTesting(5, 5), (Pixel{0, 255, 0}));
}

TEST_F(SdlPixel, SdlEventsReachTheInputQueries) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12;
  e.button.y = 34;
  SDL_PushEvent(&e);
  e.button.button = SDL_BUTTON_MIDDLE;
  SDL_PushEvent(&e);
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 56;
  e.motion.y = 78;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  e.key.repeat = 1;  // auto-repeat of a held key is not another press...
  SDL_PushEvent(&e);
  e.key.keysym.sym = SDLK_UP;  // ...except for an arrow key
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  e.key.repeat = 1;
  SDL_PushEvent(&e);

  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 1);
  EXPECT_EQ(MouseHit(MOUSE_OTHER), 1);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
  EXPECT_EQ(MouseX(), 56);
  EXPECT_EQ(MouseY(), 78);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
  EXPECT_EQ(KeyHit(KEY_UP), 2);

  EXPECT_FALSE(AppTerminate());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
}

TEST_F(SdlPixel, TheWindowLosingTheFocusOrBeingMinimisedOrHiddenIsReportedOnce) {
  for (const auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    SCOPED_TRACE(static_cast<int>(event));
    EXPECT_FALSE(FocusLost());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
    EXPECT_TRUE(FocusLost());
    EXPECT_FALSE(FocusLost());
  }
  // The keys that pause arrive as P and Pause.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  for (const SDL_Keycode key : {SDLK_p, SDLK_PAUSE}) {
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  EXPECT_EQ(KeyHit(KEY_P), 1);
  EXPECT_EQ(KeyHit(KEY_PAUSE), 1);
}

TEST(SdlWindow, RefusesToOpenWithoutOpenGl) {
  // The dummy video driver has no OpenGL: the window must not open on some other renderer.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::ResetForTesting();
  EXPECT_EQ(Graphics(100, 100), 0);
  const std::string& error = GraphicsError();
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  platform::ResetForTesting();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace
