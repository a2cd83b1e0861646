// pzGrid: a rectangle of integer cells, used both as the board and as a 3 x 3 piece; the piece set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "play/game_events.h"
#include "textcolour/colour.h"

struct TPalette;

class pzGrid;
using Grid = std::shared_ptr<pzGrid>;

// One piece shape: 3 rows top to bottom, each 3 cells left to right; 1 where the piece has a cell.
using PieceShape = std::array<std::array<int32_t, 3>, 3>;

class pzGrid {
 public:
  // The board cells, indexed by column then row. 0 empty, 1 filled, negative fading out.
  std::vector<std::vector<int32_t>> _Grid;
  int32_t _w = 0;
  int32_t _h = 0;
  const Colour _colEmpty;
  const Colour _colFilled;
  const Colour _colSelected;
  const Colour _colImpossible;
  const Colour _colLines;
  // Drawn as a cross over a taken cell under the hovering piece; null in a look that marks nothing.
  const Colour _colMark;

  // A grid in the colours of the look chosen in the settings.
  pzGrid();
  // A grid in the colours of palette.
  explicit pzGrid(const TPalette& palette);
  virtual ~pzGrid() = default;

  // A new w x h array of zeros; returns the grid itself.
  virtual pzGrid& Init(int32_t w, int32_t h);
  // A 3 x 3 piece of the set; index -1 draws one Rand(0, 34).
  virtual pzGrid& Init3by3Piece(int32_t index);
  // The 35 piece shapes in their fixed order (a read-only table shared by all callers).
  static const std::vector<PieceShape>& GetPieceArray();
  // The index of this grid's shape in the piece set; -1 for an empty grid or any other shape.
  int32_t PieceIndex() const;

  // Places piece with its cell (0, 0) on board cell (x, y): 0 placed, 1 a cell off the board, 2 a cell on
  // a taken cell (first failure in column-outer order); the board is unchanged unless 0.
  virtual int32_t AddGrid(const pzGrid& piece, int32_t x, int32_t y);
  // Starts the fade of every on-board cell of the rectangle.
  virtual int32_t EraseRect(int32_t x, int32_t y, int32_t w, int32_t h);
  // Starts the fade of one board cell (no bounds test).
  virtual int32_t EraseBlock(int32_t x, int32_t y);
  // 1 off the board, 2 taken, else 0 (and the cell filled when fill is non-zero).
  virtual int32_t FillGrid(int32_t x, int32_t y, int32_t fill);
  // Clears every completed rectangle (3x3, 3x2, 2x3, 2x2) and returns their points.
  virtual int32_t UpdateGrid();
  // The same, also writing each rectangle cleared into cleared (up to capacity of them, in the order they
  // were found) and how many there were into count.
  int32_t UpdateGrid(TClearedRect* cleared, int32_t capacity, int32_t& count);
  // 1 when every cell of the rectangle is filled (> 0).
  virtual int32_t CheckRect(int32_t x, int32_t y, int32_t w, int32_t h);
  // The cell's value, -1 outside the grid.
  virtual int32_t GetGrid(int32_t x, int32_t y) const;
  // Draws the grid into (x, y, w, h) with piece hovering with its cell (0, 0) on (px, py); advances fades.
  virtual int32_t Render(int32_t x, int32_t y, int32_t w, int32_t h, const pzGrid* piece, int32_t px,
                         int32_t py);
  // Counts every fading cell one frame on, as a frame of Render does, without drawing anything.
  virtual int32_t AdvanceFades();
  // Draws one cell of pitch rectangle (x, y, w, h) in the current colour, with the glass look if on.
  static int32_t RenderBlock(float x, float y, float w, float h);
  // The cell under the pointer for a grid drawn at (x, y, w, h), or -1, -1.
  virtual int32_t TestPos(int32_t& cellX, int32_t& cellY, float x, float y, float w, float h,
                          int32_t pointerX, int32_t pointerY) const;
  virtual int32_t GetWidth() const { return _w; }
  virtual int32_t GetHeight() const { return _h; }
};
