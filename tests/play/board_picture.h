// Test helpers: boards written and read as pictures, one string per row ('#' filled, '.' empty).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/grid.h"

namespace testing_board {

// A board of the picture's size; '#' cells are 1, everything else 0.
inline pzGrid FromPicture(const std::vector<std::string>& rows) {
  pzGrid grid;
  const auto h = static_cast<int32_t>(rows.size());
  const auto w = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  grid.Init(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') grid.FillGrid(x, y, 1);
    }
  }
  return grid;
}

// The board as a picture: '#' 1, '.' 0, 'f' a fading cell at fadeStart, '?' anything else.
inline std::vector<std::string> ToPicture(const pzGrid& grid, int32_t fadeStart = -20) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < grid.GetHeight(); ++y) {
    std::string row;
    for (int32_t x = 0; x < grid.GetWidth(); ++x) {
      const int32_t v = grid.GetGrid(x, y);
      row += v == 1 ? '#' : v == 0 ? '.' : v == fadeStart && v < 0 ? 'f' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace testing_board
