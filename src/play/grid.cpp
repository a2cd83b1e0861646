// pzGrid: construction, the piece set, cell access, the pointer-to-cell mapping, placement and clearing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/platform.h"
#include "play/grid.h"
#include "random/random.h"
#include "settings/settings.h"
#include "textcolour/palette.h"

namespace {

// Row strings as the shapes are drawn: '1' a cell of the piece. The order is part of the game: seeded
// deals pick pieces by index.
constexpr const char* kPieceRows[][3] = {
    {"010", "111", "000"},  // 0-3: T of four
    {"010", "011", "010"},  //
    {"000", "111", "010"},  //
    {"010", "110", "010"},  //
    {"000", "111", "000"},  // 4-5: straight three
    {"010", "010", "010"},  //
    {"010", "010", "011"},  // 6-9: L of four
    {"001", "111", "000"},  //
    {"110", "010", "010"},  //
    {"000", "111", "100"},  //
    {"010", "010", "110"},  // 10-13: mirrored L of four
    {"000", "111", "001"},  //
    {"011", "010", "010"},  //
    {"100", "111", "000"},  //
    {"000", "010", "000"},  // 14: single cell
    {"000", "011", "010"},  // 15-18: corner of three
    {"010", "011", "000"},  //
    {"010", "110", "000"},  //
    {"000", "110", "010"},  //
    {"000", "010", "010"},  // 19-20: pair
    {"000", "011", "000"},  //
    {"011", "110", "000"},  // 21-22: S of four
    {"010", "011", "001"},  //
    {"010", "110", "100"},  // 23-24: mirrored S of four
    {"110", "011", "000"},  //
    {"101", "010", "101"},  // 25: diagonal cross
    {"010", "111", "010"},  // 26: plus
    {"100", "010", "001"},  // 27-28: diagonal three
    {"001", "010", "100"},  //
    {"001", "010", "000"},  // 29-30: diagonal pair
    {"100", "010", "000"},  //
    {"000", "111", "101"},  // 31-34: U of five
    {"101", "111", "000"},  //
    {"011", "010", "011"},  //
    {"110", "010", "110"},  //
};

std::vector<PieceShape> BuildPieceTable() {
  std::vector<PieceShape> table;
  table.reserve(std::size(kPieceRows));
  for (const auto& rows : kPieceRows) {
    PieceShape shape{};
    for (size_t y = 0; y < 3; ++y) {
      for (size_t x = 0; x < 3; ++x) shape[y][x] = rows[y][x] == '1' ? 1 : 0;
    }
    table.push_back(shape);
  }
  return table;
}

// A board coordinate computed in 64 bits, saturated into 32: anything beyond the int32 range is as much
// off the board as the nearest int32, and no caller's offset can overflow.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The start value of a fade: minus the fade length in whole frames. A negative or unreadable fade length
// would leave cleared cells positive, that is filled again, so it counts as 0.
int32_t FadeStart() {
  const float fade = pzSettings::FadeTime;
  if (!(fade > 0.0f)) return 0;
  if (fade >= 2147483647.0f) return -std::numeric_limits<int32_t>::max();
  return -static_cast<int32_t>(fade);
}

// The mapped cell index for a pointer offset and an exact pitch, if it lies within count cells.
std::optional<int32_t> CellIndex(float offset, float pitch, int32_t count) {
  // Single-precision quotient, then floor: offsets left of or above the board map below 0. NaN and
  // infinities (an empty grid, a zero-sized rectangle) fail the range test too.
  const float cell = std::floor(offset / pitch);
  if (!(cell >= 0.0f && cell < static_cast<float>(count))) return std::nullopt;
  return static_cast<int32_t>(cell);
}

}  // namespace

pzGrid::pzGrid() : pzGrid(LookPalette(pzSettings::Look)) {}

pzGrid::pzGrid(const TPalette& palette)
    : _colEmpty(palette.Empty.Copy()),
      _colFilled(palette.Filled.Copy()),
      _colSelected(palette.Selected.Copy()),
      _colImpossible(palette.Impossible.Copy()),
      _colLines(palette.Lines.Copy()),
      _colMark(palette.Mark.a > 0.0f ? palette.Mark.Copy() : nullptr) {}

pzGrid& pzGrid::Init(int32_t w, int32_t h) {
  // No caller asks for a negative size; should one, it gets an empty grid rather than a failed allocation.
  _w = std::max(w, 0);
  _h = std::max(h, 0);
  _Grid.assign(static_cast<size_t>(_w), std::vector<int32_t>(static_cast<size_t>(_h), 0));
  return *this;
}

pzGrid& pzGrid::Init3by3Piece(int32_t index) {
  Init(3, 3);
  const auto& table = GetPieceArray();
  if (index == -1) index = Rand(0, static_cast<int32_t>(table.size()) - 1);
  // An index outside the set leaves the piece empty: it covers no cells.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return *this;
  const PieceShape& shape = table[static_cast<size_t>(index)];
  for (size_t x = 0; x < 3; ++x) {
    for (size_t y = 0; y < 3; ++y) _Grid[x][y] = shape[y][x];
  }
  return *this;
}

const std::vector<PieceShape>& pzGrid::GetPieceArray() {
  // Never destroyed: a par search still winding down on its own thread may read it while the program exits.
  static const auto* const table = new std::vector<PieceShape>(BuildPieceTable());
  return *table;
}

int32_t pzGrid::PieceIndex() const {
  const auto& table = GetPieceArray();
  for (size_t i = 0; i < table.size(); ++i) {
    bool same = true;
    for (int32_t y = 0; y < 3 && same; ++y) {
      for (int32_t x = 0; x < 3 && same; ++x)
        same = GetGrid(x, y) == table[i][static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
    if (same) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t pzGrid::GetGrid(int32_t x, int32_t y) const {
  if (x < 0 || x >= _w || y < 0 || y >= _h) return -1;
  return _Grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

int32_t pzGrid::TestPos(int32_t& cellX, int32_t& cellY, float x, float y, float w, float h, int32_t pointerX,
                        int32_t pointerY) const {
  float ox = 0.0f;
  float oy = 0.0f;
  GetOrigin(ox, oy);
  // Whole-pixel offset into the board, truncated toward zero (kept as a float so no value can overflow).
  const float rx = std::trunc(static_cast<float>(pointerX) - x - ox);
  const float ry = std::trunc(static_cast<float>(pointerY) - y - oy);
  // The exact pitch: Render draws whole-pixel cells, so near the far edges the two differ slightly.
  const auto column = CellIndex(rx, w / static_cast<float>(GetWidth()), GetWidth());
  const auto row = CellIndex(ry, h / static_cast<float>(GetHeight()), GetHeight());
  if (column && row) {
    cellX = *column;
    cellY = *row;
  } else {
    cellX = -1;
    cellY = -1;
  }
  return 0;
}

int32_t pzGrid::FillGrid(int32_t x, int32_t y, int32_t fill) {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 1;
  int32_t& cell = _Grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
  if (cell == 1) return 2;
  if (fill != 0) cell = 1;  // a fading cell is built on at once; its fade ends
  return 0;
}

int32_t pzGrid::AddGrid(const pzGrid& piece, int32_t x, int32_t y) {
  // Placing a grid onto itself would read cells the fill pass has just written; work from a copy then.
  if (&piece == this) {
    pzGrid copy;
    copy._Grid = _Grid;
    copy._w = _w;
    copy._h = _h;
    return AddGrid(copy, x, y);
  }
  const int32_t pw = piece.GetWidth();
  const int32_t ph = piece.GetHeight();
  // Test every cell first (columns outer), so that a refused piece leaves the board untouched and the
  // result names the first failing cell in that order.
  for (int32_t i = 0; i < pw; ++i) {
    for (int32_t j = 0; j < ph; ++j) {
      if (piece.GetGrid(i, j) != 1) continue;
      const int32_t result = FillGrid(Saturate(int64_t{x} + i), Saturate(int64_t{y} + j), 0);
      if (result != 0) return result;
    }
  }
  for (int32_t i = 0; i < pw; ++i) {
    for (int32_t j = 0; j < ph; ++j) {
      if (piece.GetGrid(i, j) == 1) FillGrid(Saturate(int64_t{x} + i), Saturate(int64_t{y} + j), 1);
    }
  }
  return 0;
}

int32_t pzGrid::CheckRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int64_t i = x; i < int64_t{x} + w; ++i) {
    for (int64_t j = y; j < int64_t{y} + h; ++j) {
      // Cells past the edge read -1, so a rectangle reaching off the board is never complete.
      if (GetGrid(Saturate(i), Saturate(j)) <= 0) return 0;
    }
  }
  return 1;
}

int32_t pzGrid::UpdateGrid() {
  int32_t count = 0;
  return UpdateGrid(nullptr, 0, count);
}

int32_t pzGrid::UpdateGrid(TClearedRect* cleared, int32_t capacity, int32_t& count) {
  // Sizes tried at each top-left cell, in this order, and what each scores.
  struct Rect {
    int32_t w, h, points;
  };
  static constexpr Rect kRects[] = {{3, 3, 30}, {3, 2, 15}, {2, 3, 15}, {2, 2, 5}};

  // Rows outer, columns inner. Erased cells at once stop counting as filled, so the first rectangle met
  // wins and cleared rectangles never overlap.
  int32_t score = 0;
  count = 0;
  for (int32_t y = 0; y < _h; ++y) {
    for (int32_t x = 0; x < _w; ++x) {
      for (const Rect& rect : kRects) {
        if (CheckRect(x, y, rect.w, rect.h) == 1) {
          EraseRect(x, y, rect.w, rect.h);
          score += rect.points;
          if (cleared != nullptr && count < capacity) cleared[count] = {x, y, rect.w, rect.h, rect.points};
          ++count;
        }
      }
    }
  }
  return score;
}

int32_t pzGrid::EraseRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int64_t right = std::min(int64_t{x} + w, int64_t{_w});
  const int64_t bottom = std::min(int64_t{y} + h, int64_t{_h});
  for (int64_t i = std::max(x, 0); i < right; ++i) {
    for (int64_t j = std::max(y, 0); j < bottom; ++j) {
      EraseBlock(static_cast<int32_t>(i), static_cast<int32_t>(j));
    }
  }
  return 0;
}

int32_t pzGrid::EraseBlock(int32_t x, int32_t y) {
  // Public, so it guards its cell even though the rectangle clearing only passes board cells.
  if (x < 0 || y < 0 || x >= _w || y >= _h) return 0;
  _Grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = FadeStart();
  return 0;
}
