// The pages of how to play: their pictures made of boards and pieces, their keys and buttons, their drawing.
#include "menu/rules_state.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "play/game.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

const std::string kBack = "Back";
const std::string kPrevious = "< Previous";
const std::string kNext = "Next >";

// The picture's board at scale 1: its side and top; the lines under it, their pitch.
constexpr float kBoardSide = 160.0f;
constexpr float kBoardTop = 62.0f;
constexpr float kLinesTop = 250.0f;
constexpr float kLine = 18.0f;
constexpr float kButtonsTop = 462.0f;
// The time page's large piece right of the board, the gap before it and before the time bar, the bar's
// width (the game's bar is as tall as the large piece when full; narrower here, so that it reads as a block
// standing up even with a quarter gone).
constexpr float kPieceBox = 44.0f;
constexpr float kPictureGap = 4.0f;
constexpr float kBarWidth = 20.0f;
// How far into its fade the cleared rectangle of the clearing page is shown: half way.
constexpr float kFadeShown = 0.5f;

Grid Board(std::initializer_list<std::pair<int, int>> filled) {
  auto board = std::make_shared<pzGrid>();
  board->Init(5, 5);
  for (const auto& [x, y] : filled) board->_Grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
  return board;
}

// A piece of the rows given from the top, "#" for a cell.
Grid Piece(std::array<const char*, 3> rows) {
  auto piece = std::make_shared<pzGrid>();
  piece->Init(3, 3);
  for (size_t y = 0; y < 3; ++y) {
    for (size_t x = 0; x < 3; ++x) piece->_Grid[x][y] = rows[y][x] == '#' ? 1 : 0;
  }
  return piece;
}

// The buttons: Back at the top left, Previous and Next at the bottom; in their font (which this selects).
std::array<TButton, 3> Buttons() {
  const TScreenLayout layout = TScreenLayout::Current();
  const float scale = LayoutScale();
  const float x = static_cast<float>(layout.x);
  const float y = static_cast<float>(layout.y);
  const float width = static_cast<float>(pzGame::GetWidthForHeight(layout.height));
  SetImageFont(FontAt(13));
  const float height = 19.0f * scale;
  const TButton back = ButtonFor(kBack, x + 8.0f * scale, y + 8.0f * scale, 6.0f * scale, height);
  const TButton previous =
      ButtonFor(kPrevious, x + 10.0f * scale, y + kButtonsTop * scale, 6.0f * scale, height);
  TButton next = ButtonFor(kNext, x + width - 10.0f * scale, y + kButtonsTop * scale, 6.0f * scale, height);
  next.x -= next.w;
  return {back, previous, next};
}

}  // namespace

std::shared_ptr<pzRulesState> pzRulesState::Init(const TWayBack& back) {
  // The press or key that opened the screen is not taken here.
  FlushKeys();
  FlushMouse();
  _Back = back;
  _Page = 0;
  const Grid tee = Piece({"###", ".#.", "..."});
  _Pages = {
      {"The piece",
       {"The piece hovers with its middle on the", "cell under the pointer, in one colour",
        "where it fits and another over a cell", "that is taken. A left click places it",
        "where all of it fits."},
       Board({{0, 4}, {1, 4}, {3, 0}, {4, 4}}),
       tee,
       1,
       0},
      {"Clearing",
       {"Fill a rectangle and it clears and scores:", "3 x 3: 30 points    3 x 2: 15 points",
        "2 x 3: 15 points    2 x 2: 5 points", "(columns x rows). Several at once score", "each."},
       Board({{3, 0}, {4, 0}, {0, 3}}),
       nullptr},
      {"Skips and time",
       {"A right click (or Backspace) skips the", "piece for 7 points. The red block right",
        "of the current piece is the time left for", "the move: it shrinks, and when it is gone",
        "the piece is skipped, for 7 points too."},
       Board({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {0, 4}}),
       Piece({"##.", "##.", "#.."}),
       1,
       1,
       true},
      {"The modes",
       {"Standard: 35 moves, every shape once.", "Survival: no limit; the first skip ends it.",
        "Custom: board, moves, skips from the", "settings. Hotseat: two players take",
        "turns. Today's deal: one game a day."},
       Board({{0, 0}, {1, 0}, {0, 1}, {4, 3}, {4, 4}, {3, 4}}),
       Piece({".#.", "###", ".#."}),
       1,
       1},
      {"The keys",
       {"Arrows move the piece, Space or Return", "places it, Backspace skips, P pauses,",
        "Escape leaves. F1 shows these pages,", "R the records, F11 the full screen.",
        "M turns the sound off and on; + and -", "step the volume. Ctrl+C copies the",
        "game's code (or the day's share line);", "Ctrl+V plays a code copied (main menu)."},
       Board({{0, 2}, {4, 2}}),
       Piece({"#..", "###", "..."}),
       1,
       1},
      {"Watching again",
       {"On the main menu, W watches the last", "game again and A the par game of the",
        "deal searched last. On the records, 1 to", "9 and 0 watch a game of the ten best,",
        "Ctrl+1 to Ctrl+0 its par game. Watching:", "P or Space pauses, Right or N plays the",
        "next move, F is four times faster, and", "Escape goes back."},
       Board({{0, 3}, {0, 4}, {1, 4}, {3, 0}, {4, 0}, {4, 1}}),
       Piece({".#.", "##.", "..."}),
       2,
       2},
  };
  return shared_from_this();
}

int pzRulesState::Run() {
  const auto step = TakePageStep(*this, _Back, KEY_F1, Buttons);
  if (!step) return 0;
  _Page = std::clamp(_Page + *step, 0, static_cast<int>(_Pages.size()) - 1);
  return 0;
}

int pzRulesState::Render() {
  const TPalette& palette = LookPalette(pzSettings::Look);
  TPage& page = _Pages[static_cast<size_t>(_Page)];
  const bool previous = _Page > 0;
  const bool next = _Page + 1 < static_cast<int>(_Pages.size());
  const auto [scale, width] = DrawScreenTop(
      Buttons(), {&kBack, previous ? &kPrevious : nullptr, next ? &kNext : nullptr}, page.title, palette);
  SetImageFont(FontAt(11));
  const std::string count = std::to_string(_Page + 1) + " / " + std::to_string(_Pages.size());
  DrawText(count, width - 10.0f * scale - static_cast<float>(TextWidth(count)), 12.0f * scale);

  // The picture: the board as a game draws it, the piece hovering over it.
  const auto side = static_cast<int32_t>(kBoardSide * scale);
  const auto left = static_cast<int32_t>((width - static_cast<float>(side)) / 2.0f);
  const auto top = static_cast<int32_t>(kBoardTop * scale);
  if (page.timeBar) {
    // As the game shows them: the current piece large, and right of it the time bar, a block as tall as the
    // piece that shrinks as the move's time runs (three quarters left here).
    const auto box = static_cast<int32_t>(kPieceBox * scale);
    const auto pieceLeft = static_cast<int32_t>(static_cast<float>(left + side) + kPictureGap * scale);
    page.piece->Render(pieceLeft, top, box, box, nullptr, 0, 0);
    SetAlpha(1.0f);
    palette.TimeBar.Set();
    DrawRect(static_cast<float>(pieceLeft + box) + kPictureGap * scale, static_cast<float>(top),
             kBarWidth * scale, static_cast<float>(box / 3 * 3) * 3.0f / 4.0f);
  }
  if (_Page == 1) {
    // The clearing page: a 3 x 2 rectangle caught half way through its fade, every frame the same.
    const auto fade = static_cast<int32_t>(pzSettings::FadeTime * kFadeShown);
    for (size_t x = 0; x < 3; ++x) {
      for (size_t y = 1; y < 3; ++y) page.board->_Grid[x][y] = fade > 0 ? -fade : 0;
    }
  }
  page.board->Render(left, top, side, side, page.piece.get(), page.px, page.py);

  SetAlpha(1.0f);
  palette.Text.Set();
  SetImageFont(FontAt(13));
  for (size_t i = 0; i < page.lines.size(); ++i) {
    DrawTextCentredWithin(page.lines[i], width / 2.0f, (kLinesTop + kLine * static_cast<float>(i)) * scale,
                          static_cast<int>(width) - 16);
  }
  SetOrigin(0.0f, 0.0f);
  return 0;
}
