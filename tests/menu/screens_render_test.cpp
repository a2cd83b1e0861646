// The screens opened from the band and today's result, as drawn: how to play says and shows the time bar as
// the game draws it and names every key, each line whole above the buttons; the records' footer tells the
// watch keys and its title stands clear of its < and > buttons; the day's share line is as large as the
// other lines wherever the window has room for it. In small and large windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "menu/daily_state.h"
#include "menu/records_state.h"
#include "menu/rules_state.h"
#include "menu/screen_parts.h"
#include "midend/midend.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/replay.h"
#include "play/screen_layout.h"
#include "records/kept_records.h"
#include "settings/settings.h"
#include "support/scratch_dir.h"
#include "textcolour/palette.h"

namespace {

using namespace replay;
namespace hl = platform::headless;
using platform::DrawCommand;
using Kind = DrawCommand::Kind;

struct TWindow {
  int width;
  int height;
};
// The default window, a tall one, one as wide as a high-density screen's and a wide screen.
constexpr TWindow kWindows[] = {{325, 500}, {1080, 1920}, {1080, 1000}, {1920, 1080}};

std::vector<DrawCommand> Drawn(Kind kind) {
  std::vector<DrawCommand> drawn;
  for (const DrawCommand& c : hl::Recorder().Commands()) {
    if (c.kind == kind) drawn.push_back(c);
  }
  return drawn;
}

bool SameColour(const DrawCommand& c, const TColour& colour) {
  return c.r == colour.r && c.g == colour.g && c.b == colour.b;
}

class ScreensTest : public ::testing::TestWithParam<TWindow> {
 protected:
  void SetUp() override {
    StartUpInHere();
    pzRecords::Load();
    hl::Start(GetParam().width, GetParam().height);
    TScreenLayout::SetCurrent(pzGame::GetLayoutForWindow(GetParam().width, GetParam().height));
  }
  void TearDown() override {
    TScreenLayout::Forget();
    ForgetFiles();
  }
  static void Frame() {
    hl::Recorder().Reset();
    Play({replay::Frame()});
  }
  // The width text was drawn at in the screens' font of `pixels` (at a height of 500).
  static float WidthOf(const DrawCommand& text, int pixels) {
    SetImageFont(FontAt(pixels));
    return static_cast<float>(TextWidth(text.text)) * text.w;
  }
  ScratchDir dir_;
};

TEST_P(ScreensTest, HowToPlayShowsTheTimeBarAsTheGameDoesAndEveryKeyInWholeLines) {
  const float scale = LayoutScale();
  const auto rules = std::make_shared<pzRulesState>()->Init({});
  pzState::CurrentState = rules;
  std::string keys;
  for (size_t page = 0; page < rules->_Pages.size(); ++page) {
    SCOPED_TRACE(rules->_Pages[page].title);
    rules->_Page = static_cast<int>(page);
    Frame();
    // The buttons' frames: the lowest top of a drawn rectangle's run at the bottom of the page.
    const float buttonsTop = static_cast<float>(TScreenLayout::Current().y) + 462.0f * scale;
    for (const DrawCommand& text : Drawn(Kind::Text)) {
      const auto& lines = rules->_Pages[page].lines;
      if (std::find(lines.begin(), lines.end(), text.text) == lines.end()) continue;
      EXPECT_EQ(text.w, 1.0f) << "drawn narrower to fit: " << text.text;
      SetImageFont(FontAt(13));
      EXPECT_LE(text.y + static_cast<float>(TextHeight(text.text)), buttonsTop) << text.text;
    }
    for (const std::string& line : rules->_Pages[page].lines) keys += line + " ";
  }
  for (const char* key :
       {"Arrows",        "Space",     "Return", "Backspace", "P pauses",   "Escape",    "F1",
        "R the records", "F11",       "M ",     "+",         "-",          "Ctrl+C",    "Ctrl+V",
        "W watches",     "A the par", "1 to",   "Ctrl+1",    "Right or N", "F is four", "P or Space"})
    EXPECT_NE(keys.find(key), std::string::npos) << "the keys never name " << key;

  // The time page: the words fit both arrangements (the bar is right of the large piece in each), and the
  // picture shows the bar so: a red block as tall as the large piece when full, a quarter of it gone, right
  // of the large piece, which stands right of the board. In Dark, whose time bar is a red no cell of the
  // board has.
  pzSettings::Look = kLookDark;
  rules->_Page = 2;
  Frame();
  std::string words;
  for (const std::string& line : rules->_Pages[2].lines) words += line + " ";
  EXPECT_EQ(words.find("above"), std::string::npos) << words;
  EXPECT_NE(words.find("right of the current piece"), std::string::npos) << words;
  const TPalette& palette = LookPalette(pzSettings::Look);
  std::vector<DrawCommand> bars;
  float boardRight = 0.0f;
  float pieceRight = 0.0f;
  float pieceTop = 0.0f;
  const auto rects = Drawn(Kind::Rect);
  // The black backgrounds of the board and of the large piece, left to right.
  std::vector<DrawCommand> backgrounds;
  for (const DrawCommand& c : rects) {
    if (SameColour(c, palette.TimeBar) && c.w < 100.0f * scale) bars.push_back(c);
    if (SameColour(c, palette.Lines) && c.w == c.h && c.w > 30.0f * scale) backgrounds.push_back(c);
  }
  ASSERT_EQ(backgrounds.size(), 2u) << "the board and the large piece";
  std::sort(backgrounds.begin(), backgrounds.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  boardRight = backgrounds[0].x + backgrounds[0].w;
  pieceRight = backgrounds[1].x + backgrounds[1].w;
  pieceTop = backgrounds[1].y;
  EXPECT_GT(backgrounds[1].x, boardRight) << "the large piece stands right of the board";
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_GT(bars[0].x, pieceRight) << "the bar stands right of the current piece";
  EXPECT_EQ(bars[0].y, pieceTop) << "the bar hangs from the large piece's top";
  EXPECT_GT(bars[0].h, bars[0].w) << "a tall block";
  EXPECT_NEAR(bars[0].h, backgrounds[1].h * 3.0f / 4.0f, 1.0f) << "three quarters of the move's time left";
  EXPECT_LE(bars[0].x + bars[0].w,
            static_cast<float>(TScreenLayout::Current().x) +
                static_cast<float>(pzGame::GetWidthForHeight(TScreenLayout::Current().height)))
      << "inside the page";
}

TEST_P(ScreensTest, TheRecordsFooterTellsTheWatchKeysAndTheTitleStandsClearOfItsButtons) {
  const float scale = LayoutScale();
  const auto records = std::make_shared<pzRecordsState>()->Init({});
  pzState::CurrentState = records;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(records->_Page.title);
    Frame();
    const auto texts = Drawn(Kind::Text);
    std::vector<DrawCommand> footer;
    const DrawCommand* title = nullptr;
    const DrawCommand* previous = nullptr;
    const DrawCommand* next = nullptr;
    for (const DrawCommand& text : texts) {
      if (text.text == records->_Page.title) title = &text;
      if (text.text == "<") previous = &text;
      if (text.text == ">") next = &text;
      if (text.y > static_cast<float>(TScreenLayout::Current().y) + 445.0f * scale) footer.push_back(text);
    }
    ASSERT_TRUE(title && previous && next);
    std::string words;
    for (const DrawCommand& line : footer) {
      words += line.text + " ";
      EXPECT_EQ(line.w, 1.0f) << "drawn narrower to fit: " << line.text;
    }
    for (const char* key : {"Left / Right", "Escape", "1 to 9, 0", "Ctrl"})
      EXPECT_NE(words.find(key), std::string::npos) << "the footer never names " << key << ": " << words;

    // The buttons' frames: the rectangles of their left edges, from each label's button. The title's ends
    // are at least the buttons' padding (7 at a height of 500) from the nearer frame.
    const float titleLeft = title->x;
    const float titleRight = title->x + WidthOf(*title, 22);
    const auto buttons = [&] {
      std::vector<DrawCommand> frames;
      for (const DrawCommand& c : Drawn(Kind::Rect)) {
        if (c.h > 15.0f * scale && c.w <= std::max(1.0f, std::floor(scale))) frames.push_back(c);
      }
      return frames;
    }();
    float previousRight = 0.0f;
    float nextLeft = 1e9f;
    for (const DrawCommand& edge : buttons) {
      if (edge.x < previous->x + WidthOf(*previous, 13) + 10.0f * scale && edge.x > previous->x)
        previousRight = std::max(previousRight, edge.x + edge.w);
      if (edge.x < next->x && edge.x > next->x - 10.0f * scale) nextLeft = std::min(nextLeft, edge.x);
    }
    EXPECT_GE(titleLeft - previousRight, 7.0f * scale);
    EXPECT_GE(nextLeft - titleRight, 7.0f * scale);
    hl::PressKey(KEY_RIGHT);
  }
}

TEST_P(ScreensTest, TheShareLineIsAsLargeAsTheOtherLinesWhereTheWindowHasRoom) {
  const TDate today = *pzMidend::Today();
  const auto screen = std::make_shared<pzDailyState>()->Init({today, 412});
  pzState::CurrentState = screen;
  Frame();
  const auto texts = Drawn(Kind::Text);
  const auto share =
      std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == screen->_Share; });
  const auto hint =
      std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == screen->_ShareNote; });
  ASSERT_NE(share, texts.end());
  ASSERT_NE(hint, texts.end());
  EXPECT_EQ(screen->_ShareNote, "Ctrl+C, or a click on the line above, copies it.");
  SetImageFont(screen->_Font);
  const auto window = static_cast<float>(GraphicsWidth());
  for (const auto& line : {*share, *hint}) {
    SCOPED_TRACE(line.text);
    const float width = static_cast<float>(TextWidth(line.text));
    if (width + 40.0f <= window) {
      EXPECT_EQ(line.w, 1.0f) << "drawn smaller though the window has room";
    } else {
      EXPECT_LT(line.w, 1.0f);
    }
    // Never past the window's edges.
    EXPECT_GE(line.x, 0.0f);
    EXPECT_LE(line.x + width * line.w, window);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensTest, ::testing::ValuesIn(kWindows), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
