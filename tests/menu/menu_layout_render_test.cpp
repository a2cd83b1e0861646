// The main and settings menus stand where the window height puts them: position, spacing and font size grow
// with the height over 500, rows are one line of the font plus the spacing apart, and the rows the hit test
// finds are the rows as drawn.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

namespace hl = platform::headless;
using platform::DrawCommand;

// A drawn menu row as the test compares it.
struct Row {
  std::string text;
  float x, y;
  int fontSize;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << '"' << r.text << "\" at (" << r.x << ", " << r.y << ") size " << r.fontSize;
  }
};

// The black texts of the frame just drawn below the band: the menu's rows (the credit lines are grey).
std::vector<Row> DrawnRows() {
  std::vector<Row> rows;
  for (const DrawCommand& c : hl::Recorder().Commands()) {
    if (c.kind == DrawCommand::Kind::Text && c.r == 0 && c.g == 0 && c.b == 0 &&
        c.y >= 32.0f * static_cast<float>(GraphicsHeight()) / 500.0f) {
      rows.push_back({c.text, c.x, c.y, c.fontSize});
    }
  }
  return rows;
}

TEST(MenuLayout, RowsSpacingFontAndHitRowsFollowTheWindowHeight) {
  struct Case {
    int height;
    float x, y;    // 30 and 40 times height / 500
    int spacing;   // 20 times height / 500, truncated
    int fontSize;  // 22 times height / 500, truncated
  };
  for (const Case c : {Case{400, 24, 32, 16, 17}, Case{500, 30, 40, 20, 22}, Case{600, 36, 48, 24, 26}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    ScratchDir dir;
    hl::Start(pzGame::GetWidthForHeight(c.height), c.height);
    pzSettings::Load();
    pzSettings::Height = c.height;
    // One row: a line of the font at this size, plus the spacing.
    SetImageFont(LoadImageFont("incbin::ARLRDBD.TTF", c.fontSize, 4));
    const int rowH = TextHeight("|") + c.spacing;

    const auto state = std::make_shared<pzMenuState>()->Init();
    pzState::CurrentState = state;
    const auto check = [&](const std::shared_ptr<pzMenu>& menu, int count, const char* name) {
      SCOPED_TRACE(name);
      hl::Recorder().Reset();
      pzState::RenderCurrent();
      std::vector<Row> expected;
      for (int i = 0; i < count; ++i) {
        expected.push_back({menu->GetText(i), c.x, c.y + static_cast<float>(i * rowH), c.fontSize});
      }
      EXPECT_EQ(DrawnRows(), expected);
      // The hit test, in the font the frame was drawn with: each row from its top pixel to its last.
      const int x = static_cast<int>(c.x);
      const int top = static_cast<int>(c.y);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(menu->GetMouseIndex(x, top + i * rowH), i) << "top pixel of row " << i;
        EXPECT_EQ(menu->GetMouseIndex(x, top + (i + 1) * rowH - 1), i) << "last pixel of row " << i;
      }
      EXPECT_EQ(menu->GetMouseIndex(x, top - 1), -1) << "above the first row";
      EXPECT_EQ(menu->GetMouseIndex(x, top + count * rowH), -1) << "below the last row";
      EXPECT_EQ(menu->GetMouseIndex(x - 1, top), -1) << "left of the rows";
    };
    check(state->_Menu, 7, "main menu");
    // "Settings", pressed where the main menu's fifth row is drawn.
    hl::Click(MOUSE_LEFT, static_cast<int>(c.x) + 5, static_cast<int>(c.y) + 4 * rowH + 2);
    pzState::RunCurrent();
    ASSERT_EQ(state->_Settings->IsEnabled(), 1);
    check(state->_Settings, 9, "settings menu");
    pzState::CurrentState.reset();
  }
}

TEST(MenuLayout, EveryRowWithItsHighlightFitsTheScreenAndTheCreditLinesKeepTheirGap) {
  // From the least window to a fullscreen 3840 x 2160 (laid out for its height, centred).
  for (const int height : {500, 600, 850, 1000, 1440, 2160}) {
    SCOPED_TRACE(testing::Message() << "height " << height);
    ScratchDir dir;
    const int width = pzGame::GetWidthForHeight(height);
    hl::Start(width, height);
    pzSettings::Load();
    pzSettings::Height = height;
    const int fontSize = 22 * height / 500;
    const auto state = std::make_shared<pzMenuState>()->Init();
    // The longest row this menu shows: a kept Standard game offered.
    state->_Menu->ChangeItem(5, "Continue Standard game");
    pzState::CurrentState = state;
    for (const auto& menu : {state->_Menu, state->_Settings}) {
      if (menu == state->_Settings) {
        state->_Menu->Disable();
        state->_Settings->Enable();
      }
      hl::Recorder().Reset();
      pzState::RenderCurrent();
      SetImageFont(LoadImageFont("incbin::ARLRDBD.TTF", fontSize, 4));
      std::vector<DrawCommand> credits;
      for (const DrawCommand& c : hl::Recorder().Commands()) {
        if (c.kind != DrawCommand::Kind::Text) continue;
        if (c.r != 0) {
          credits.push_back(c);
          continue;
        }
        // The row and the highlight's copy 3 pixels right, a margin short of the edge.
        const float right = c.x + static_cast<float>(TextWidth(c.text)) * c.w + 3.0f;
        EXPECT_LE(right, static_cast<float>(width) - 5.0f * static_cast<float>(height) / 500.0f + 0.01f)
            << c.text;
        // At the default height every row of the game's first menus is drawn as ever, unscaled.
        if (height == 500 && c.text != "Continue Standard game") {
          EXPECT_EQ(c.w, 1.0f) << c.text;
        }
      }
      ASSERT_EQ(credits.size(), 2u);
      // Half the menu font: the second line starts below the first and ends inside the window.
      const float line = static_cast<float>(TextHeight("|")) * 0.5f;
      EXPECT_GE(credits[1].y - credits[0].y, line);
      EXPECT_LE(credits[1].y + line, static_cast<float>(height));
      EXPECT_LE(credits[0].x + static_cast<float>(TextWidth(credits[0].text)) * 0.5f,
                static_cast<float>(width));
      if (height == 500) {
        EXPECT_EQ((std::vector<float>{credits[0].x, credits[0].y, credits[1].y}),
                  (std::vector<float>{10.0f, 462.0f, 478.0f}));
      }
    }
    pzState::CurrentState.reset();
  }
}

}  // namespace
