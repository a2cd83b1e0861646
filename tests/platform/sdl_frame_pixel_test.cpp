// The OpenGL renderer's shortcuts draw exactly what a whole redraw draws: frames redrawn only where they
// changed, and board cells copied from the atlas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/sdl_probes.h"

namespace {

using platform::Pixel;

constexpr int kWidth = 325;
constexpr int kHeight = 500;

using Scene = std::function<void()>;

// A real window on the offscreen video driver.
class SdlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::ResetForTesting();
    ASSERT_EQ(Graphics(kWidth, kHeight), 1) << GraphicsError();
    const IncbinData data = EmbeddedFontData();
    RegisterIncbin("ARLRDBD.TTF", data.data, data.size);
    font_ = LoadImageFont("incbin::ARLRDBD.TTF", 22);
  }
  void TearDown() override { platform::ResetForTesting(); }

  // Clears and draws a scene from a known drawing state.
  static void Draw(const Scene& scene) {
    SetViewport(0, 0, kWidth, kHeight);
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetClsColor(255, 255, 255);
    Cls();
    scene();
  }

  static std::vector<Pixel> Frame() { return platform::ReadPixelsForTesting({0, 0, kWidth, kHeight}); }

  // The frame `after` as drawn with every shortcut, after `before` was shown, and as drawn whole.
  static void ExpectSameAsWhole(const Scene& before, const Scene& after, const std::string& name) {
    platform::SetRenderShortcutsForTesting(true);
    Draw(before);
    Flip(0);
    Draw(after);
    const std::vector<Pixel> kept = Frame();
    Flip(0);
    platform::SetRenderShortcutsForTesting(false);
    Draw(after);
    const std::vector<Pixel> whole = Frame();
    platform::SetRenderShortcutsForTesting(true);
    ASSERT_EQ(kept.size(), whole.size()) << name;
    int differ = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
      if (kept[i] == whole[i]) continue;
      if (++differ <= 5) {
        ADD_FAILURE() << name << ": pixel (" << i % kWidth << ", " << i / kWidth << ") is " << kept[i]
                      << ", drawn whole " << whole[i];
      }
    }
    EXPECT_EQ(differ, 0) << name;
  }

  ImageFont font_;
};

// A board of glass-like cells as the game draws them: each clipped to its inner area, an opaque fill, a
// highlight ellipse centred on its top edge, and on fading cells a translucent fill, its highlight and an
// additive flash. `fading(i, j)` gives a cell's fade (0 none, up to 1). Cells are drawn a column at a time
// (or a row at a time), in a few looks (or all alike, but for their fade).
enum class Order { kColumns, kRows };
enum class Looks { kMixed, kAlike };
Scene Board(int x0, int y0, int columns, int rows, int pitch, const std::function<float(int, int)>& fading,
            Order order = Order::kColumns, Looks looks = Looks::kMixed) {
  return [=] {
    SetColor(0, 0, 0);
    DrawRect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(columns * pitch),
             static_cast<float>(rows * pitch));
    const auto p = static_cast<float>(pitch);
    const bool mixed = looks == Looks::kMixed;
    for (int k = 0; k < columns * rows; ++k) {
      const int i = order == Order::kColumns ? k / rows : k % columns;
      const int j = order == Order::kColumns ? k % rows : k / columns;
      const float x = static_cast<float>(x0 + i * pitch);
      const float y = static_cast<float>(y0 + j * pitch);
      const auto cell = [&](int r, int g, int b, float alpha) {
        SetViewport(static_cast<int>(x) + 1, static_cast<int>(y) + 1, pitch - 2, pitch - 2);
        SetBlend(ALPHABLEND);
        SetAlpha(alpha);
        SetColor(r, g, b);
        DrawRect(x + 1, y + 1, p - 2, p - 2);
        SetColor(255, 255, 255);
        SetAlpha(alpha * 0.4f);
        DrawOval(x - p / 3, y - p / 2, p * 1.6666666f, p);
      };
      const bool filled = mixed && (i * 7 + j * 3) % 4 == 0;
      cell(filled ? 255 : 191, filled ? 165 : 191, filled ? 0 : 191, 1.0f);
      const float fade = fading(i, j);
      if (fade > 0) {
        cell(255, 165 - (mixed ? 30 * ((i + j) % 3) : 0), 0, fade);  // three fading colours: more looks
        SetBlend(LIGHTBLEND);
        const int level = static_cast<int>(100 * fade);
        SetColor(level, level, level);
        DrawRect(x, y, p, p);
      }
    }
    SetViewport(0, 0, kWidth, kHeight);
    SetBlend(ALPHABLEND);
    SetAlpha(1);
  };
}

float NoFade(int, int) { return 0; }

TEST_F(SdlFrame, FramesRedrawnWhereTheyChangedMatchWholeFrames) {
  const auto rect = [](float x, float y, int r, float alpha, int blend) {
    return [=] {
      SetBlend(blend);
      SetAlpha(alpha);
      SetColor(r, 80, 200 - r);
      DrawRect(x, y, 60, 40);
      DrawOval(x + 20, y + 10, 70, 50);
    };
  };
  const auto both = [](const Scene& a, const Scene& b) {
    return [=] {
      a();
      b();
    };
  };
  const auto text = [this](const std::string& t, int r) {
    return [=, this] {
      SetImageFont(font_);
      SetColor(r, 0, 0);
      DrawText(t, 30, 100);
      SetScale(0.5f, 0.5f);
      DrawText(t, 30, 200);
      SetScale(1, 1);
    };
  };
  // Shapes piled up with alternating blending: each needs a batch of its own, hundreds of them.
  const auto pile = [] {
    for (int k = 0; k < 400; ++k) {
      SetBlend(k % 2 == 0 ? ALPHABLEND : LIGHTBLEND);
      SetAlpha(0.3f);
      SetColor(k % 256, 40, 255 - k % 256);
      DrawRect(static_cast<float>(20 + k % 7), static_cast<float>(30 + k % 5), 80, 60);
    }
  };
  // Large shapes between opaque ones: each shows wherever no opaque shape after it lies.
  const auto layers = [](int r) {
    return [=] {
      SetBlend(ALPHABLEND);
      SetAlpha(1);
      SetColor(20, 120, 40);
      DrawRect(20, 40, 120, 90);
      SetAlpha(0.5f);
      SetColor(r, 30, 60);
      DrawRect(60, 60, 150, 110);
      SetBlend(LIGHTBLEND);
      SetColor(40, 40, r / 2);
      DrawRect(30, 100, 200, 60);
      SetBlend(ALPHABLEND);
      SetAlpha(1);
      SetColor(10, 10, 90);
      DrawRect(100, 80, 40, 40);
      DrawRect(170, 120, 60, 20);
      DrawRect(50, 150, 20, 30);
    };
  };
  const auto fadeOne = [](int i, int j) { return i == 2 && j == 3 ? 0.45f : 0.0f; };
  const auto fadeOneLater = [](int i, int j) { return i == 2 && j == 3 ? 0.4f : 0.0f; };
  struct Case {
    const char* name;
    Scene before;
    Scene after;
  };
  const Case cases[] = {
      {"nothing changes", rect(10, 10, 100, 1, ALPHABLEND), rect(10, 10, 100, 1, ALPHABLEND)},
      {"a shape moves", rect(10, 10, 100, 1, ALPHABLEND), rect(150, 300, 100, 1, ALPHABLEND)},
      {"a translucent shape over another changes colour",
       both(rect(10, 10, 100, 1, ALPHABLEND), rect(40, 30, 20, 0.5f, ALPHABLEND)),
       both(rect(10, 10, 100, 1, ALPHABLEND), rect(40, 30, 90, 0.5f, ALPHABLEND))},
      {"an additive shape appears", rect(10, 10, 100, 0.7f, ALPHABLEND),
       both(rect(10, 10, 100, 0.7f, ALPHABLEND), rect(30, 20, 120, 0.6f, LIGHTBLEND))},
      {"text changes", text("Score: 10", 0), text("Score: 17", 0)},
      {"large shapes between opaque ones change colour", layers(200), layers(90)},
      {"hundreds of piled-up shapes appear", rect(10, 10, 100, 1, ALPHABLEND), pile},
      {"text changes colour", text("Moves: 3", 0), text("Moves: 3", 90)},
      {"a glass board's cell starts fading", Board(10, 135, 5, 5, 61, NoFade),
       Board(10, 135, 5, 5, 61, fadeOne)},
      {"a fading cell goes on fading", Board(10, 135, 5, 5, 61, fadeOne),
       Board(10, 135, 5, 5, 61, fadeOneLater)},
      {"a mid-sized board's cells go on fading", Board(10, 135, 8, 8, 38, fadeOne),
       Board(10, 135, 8, 8, 38, fadeOneLater)},
      {"a large board's cell goes on fading", Board(10, 135, 100, 100, 3, fadeOne),
       Board(10, 135, 100, 100, 3, fadeOneLater)},
      {"a large board of cells alike starts fading in a block that cuts its columns",
       Board(10, 135, 100, 100, 3, NoFade, Order::kColumns, Looks::kAlike),
       Board(
           10, 135, 100, 100, 3,
           [](int i, int j) { return i >= 20 && i < 70 && j >= 30 && j < 80 ? 0.5f : 0.0f; }, Order::kColumns,
           Looks::kAlike)},
  };
  for (const Case& c : cases) ExpectSameAsWhole(c.before, c.after, c.name);
}

TEST_F(SdlFrame, CellsCopiedFromTheAtlasMatchCellsDrawnInPlace) {
  // Enough primitives for the atlas, at pitches from cells of one pixel to large ones, the board partly
  // off the window, every cell or some fading; first, on an empty atlas, more looks than it holds at once.
  const auto all = [](float fade) { return [fade](int, int) { return fade; }; };
  // A fade of its own for nearly every cell: far more looks than the atlas keeps.
  const auto distinct = [](int i, int j) { return static_cast<float>((i * 61 + j * 7) % 255 + 1) / 256.0f; };
  const auto some = [](int i, int j) { return (i + j) % 3 == 0 ? 0.05f * static_cast<float>(i % 20) : 0.0f; };
  struct Case {
    const char* name;
    Scene board;
  };
  const Case cases[] = {
      {"pitches 5 and 4, more different cells than the atlas holds at once",
       [=] {
         Board(0, 0, 64, 64, 5, distinct)();
         Board(0, 330, 80, 40, 4, distinct)();
       }},
      {"pitch 3, all fading", Board(10, 135, 100, 100, 3, all(0.85f))},
      {"pitch 3, cells alike, all fading: columns longer than a strip",
       Board(10, 135, 100, 100, 3, all(0.85f), Order::kColumns, Looks::kAlike)},
      {"pitch 3, cells alike, some fading, drawn a row at a time",
       Board(10, 135, 100, 100, 3, some, Order::kRows, Looks::kAlike)},
      {"pitch 6, cells alike, off the window",
       Board(-4, 420, 60, 30, 6, all(0.2f), Order::kRows, Looks::kAlike)},
      {"pitch 12, cells alike, too large for strips",
       Board(0, 0, 27, 27, 12, all(0.7f), Order::kColumns, Looks::kAlike)},
      {"pitch 3, some fading", Board(10, 135, 100, 100, 3, some)},
      {"pitch 4, all fading", Board(7, 20, 75, 75, 4, all(0.3f))},
      {"pitch 7, some fading", Board(1, 1, 46, 70, 7, some)},
      {"pitch 12, all fading, off the window", Board(-5, 300, 30, 30, 12, all(0.6f))},
      {"pitch 40, some fading", Board(0, 0, 40, 40, 40, some)},
      {"pitch 100, some fading: highlights drawn from masks", Board(10, 0, 3, 5, 100, some)},
      {"pitch 160, all fading alike", Board(-3, 20, 2, 3, 160, all(0.35f), Order::kColumns, Looks::kAlike)},
  };
  for (const Case& c : cases) ExpectSameAsWhole([] {}, c.board, c.name);
}

TEST_F(SdlFrame, LargeOvalsDrawnFromMasksMatchTheirPolygons) {
  // Ovals of many sizes and clips, in both blends and colours, some off the window: more masks than the atlas
  // holds at once, and then the same shapes in other colours, from the masks kept since the frame before.
  const auto ovals = [](int colour) {
    return [colour] {
      for (int k = 0; k < 60; ++k) {
        const int w = 33 + (k * 37) % 420;
        const int h = 33 + (k * 53) % 330;
        const int x = (k * 71) % 300 - 40;
        const int y = (k * 113) % 480 - 30;
        if (k % 3 == 0) {
          SetViewport(x + w / 5, y + h / 4, w / 2 + k % 7, h / 2 + k % 5);
        } else {
          SetViewport(0, 0, kWidth, kHeight);
        }
        SetBlend(k % 4 == 1 ? LIGHTBLEND : ALPHABLEND);
        SetAlpha(0.15f + 0.01f * static_cast<float>(k % 50));
        SetColor((colour + k * 40) % 256, (colour * 3 + k * 17) % 256, 255 - k * 4);
        DrawOval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
      }
      SetViewport(0, 0, kWidth, kHeight);
      SetBlend(ALPHABLEND);
    };
  };
  ExpectSameAsWhole([] {}, ovals(0), "ovals on an empty atlas");
  ExpectSameAsWhole(ovals(0), ovals(90), "the same ovals in other colours");
}

}  // namespace
