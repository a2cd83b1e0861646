// pzMenu::Render through the recording renderer: row positions, the hovered row's shadow copy, the blend.
#include "menu/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

using platform::DrawCommand;
namespace headless = platform::headless;

// Colour and alpha are set to known values so that expected rows can be written out in full. A
// line is 20 high, so with the default spacing of 20 a row takes 40 pixels.
void StartWithFixedFont() {
  headless::Start();
  SetImageFont(TImageFont::WithFixedMetrics(10, 5, 20));
  SetColor(0, 0, 0);
  SetAlpha(1.0f);
}

// The third text is empty on purpose: that row must still produce a text command and take up its
// height, so "Exit" stands three row heights below "Play".
Menu MakeMenu(float x, float y) {
  auto menu = std::make_shared<pzMenu>();
  menu->SetPosition(x, y);
  for (const char* text : {"Play", "Settings", "", "Exit"}) menu->AddItem(text);
  return menu;
}

// A drawn row as the tests compare it.
struct Row {
  std::string text;
  float x, y;
  int r, g, b;
  float alpha;
  bool operator==(const Row&) const = default;
};

// GoogleTest prints mismatched rows through this operator.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << '"' << row.text << "\" at (" << row.x << ", " << row.y << ") in " << row.r << "," << row.g
             << "," << row.b << " alpha " << row.alpha;
}

// Keeps every text in drawing order whatever its colour, so a hover copy shows up right after the
// row it belongs to.
std::vector<Row> DrawnRows() {
  std::vector<Row> rows;
  for (const DrawCommand& c : headless::Recorder().Commands()) {
    if (c.kind == DrawCommand::Kind::Text) rows.push_back({c.text, c.x, c.y, c.r, c.g, c.b, c.alpha});
  }
  return rows;
}

// Only the top and the row height lose their fraction; x stays at 12.5. The height is truncated
// before it is multiplied by the row number: in the last case the rows stand at 50, 83, 116 and
// 149.
TEST(MenuRender, RowsStartAtTheTruncatedTopOneRowHeightApart) {
  struct Case {
    float y;
    float scaleY;
    int spacing;
    float firstRow;
    float rowH;
  };
  const std::vector<Case> cases = {
      {50.0f, 1.0f, 20, 50.0f, 40.0f},
      {50.6f, 1.0f, 20, 50.0f, 40.0f},
      {-10.5f, 1.0f, 20, -10.0f, 40.0f},  // toward zero
      {50.0f, 1.5f, 20, 50.0f, 50.0f},    // 20 x 1.5 + 20
      {50.0f, 1.33f, 7, 50.0f, 33.0f},    // 26.6 + 7 truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " scale " << c.scaleY << " spacing " << c.spacing);
    StartWithFixedFont();
    SetScale(1.0f, c.scaleY);
    const Menu menu = MakeMenu(12.5f, c.y);
    menu->SetSpacing(c.spacing);
    EXPECT_EQ(menu->Render(), 0);
    const std::vector<std::string> texts = {"Play", "Settings", "", "Exit"};
    std::vector<Row> expected;
    for (size_t i = 0; i < texts.size(); ++i) {
      expected.push_back({texts[i], 12.5f, c.firstRow + static_cast<float>(i) * c.rowH, 0, 0, 0, 1.0f});
    }
    EXPECT_EQ(DrawnRows(), expected);
  }
}

// The copy lies 3 pixels right and down with each channel 20 higher, capped at 255 (240 becomes
// 255, not 260).
TEST(MenuRender, HoveredRowGetsALighterFainterCopyOverIt) {
  StartWithFixedFont();
  SetColor(100, 50, 240);
  SetAlpha(0.5f);
  // Starting from another blend gives the later ALPHABLEND checks something to prove.
  SetBlend(LIGHTBLEND);
  const Menu menu = MakeMenu(10.0f, 20.0f);
  menu->Enable();
  // 65 is 45 pixels below the top at 20, and 45 / 40 gives row 1. The move reaches the menu when
  // the events are polled, and only because it is already enabled.
  headless::MoveMouse(15, 65);  // over "Settings"
  PollSystem();
  menu->Render();
  EXPECT_EQ(DrawnRows(), (std::vector<Row>{{"Play", 10, 20, 100, 50, 240, 0.5f},
                                          {"Settings", 10, 60, 100, 50, 240, 0.5f},
                                          {"Settings", 13, 63, 120, 70, 255, 0.1f},
                                          {"", 10, 100, 100, 50, 240, 0.5f},
                                          {"Exit", 10, 140, 100, 50, 240, 0.5f}}));
  for (const DrawCommand& c : headless::Recorder().Commands()) EXPECT_EQ(c.blend, ALPHABLEND);
  EXPECT_EQ(GetBlend(), ALPHABLEND);  // left at alpha blending
  // Drawing the copy needs another colour and alpha, so the caller's own must be back afterwards.
  int r = 0, g = 0, b = 0;
  GetColor(r, g, b);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(g, 50);
  EXPECT_EQ(b, 240);
  EXPECT_EQ(GetAlpha(), 0.5f);
  // Being enabled keeps a menu registered and alive, so it has to be disabled before the next
  // test.
  menu->Disable();
}

TEST(MenuRender, NoRowIsHighlightedWhenThePointerLeaves) {
  StartWithFixedFont();
  const Menu menu = MakeMenu(10.0f, 20.0f);
  menu->Enable();
  headless::MoveMouse(15, 65);
  // The widest row is 8 letters of 10 pixels and ends at x 90, so 300 is outside. Both moves are
  // delivered by one poll, and the later one decides.
  headless::MoveMouse(300, 65);
  PollSystem();
  menu->Render();
  EXPECT_EQ(DrawnRows().size(), 4u);
  menu->Disable();
}

}  // namespace
