// pzGrid drawing: the board with its hovering piece, the fade and flash of cleared cells, the glass look.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "play/grid.h"
#include "settings/settings.h"
#include "textcolour/integers.h"

namespace {

// Brightness of the additive flash over a fading cell with value v (-F..-1) and fade length F:
// 0 at v = -F, 100 at v = -F/2, falling again towards v = 0.
int FlashLevel(int32_t v, float fade) {
  const double half = static_cast<double>(fade) / 2.0;
  const double level = -(v * (v + static_cast<double>(fade))) / (half * half) * 100.0;
  // Rounded to single precision before truncating, so that e.g. 18.999999999999996 reads as 19.
  const float rounded = static_cast<float>(level);
  // Outside -F..0 (the fade length changed mid-fade) the level is negative; drawn colours clamp at 0.
  return static_cast<int>(std::clamp(rounded, 0.0f, 255.0f));
}

// The cross over a taken cell: its arms span this share of the inner area's side, and are this share of it
// thick (at least kCrossMinStroke pixels). Cells whose inner side is under kCrossMinSide get none.
constexpr float kCrossSpan = 0.5f;
constexpr float kCrossStroke = 1.0f / 6.0f;
constexpr float kCrossMinStroke = 2.0f;
constexpr float kCrossMinSide = 6.0f;
// Dots along each arm after the first: half a stroke apart, so that they overlap into one stroke at every
// cell size, and few, since every frame draws them again. On large cells the dots stand at most
// kCrossStepPixels apart along each axis, so that the stroke's edge stays as smooth as on the default cells.
constexpr int kCrossSteps = 6;
constexpr float kCrossStepPixels = 8.0f;

// A cross over the inner area of the cell with pitch rectangle (x, y, w, h), in the current colour, so that a
// taken cell reads without its colour: each arm a row of overlapping dots, on whole pixels.
void DrawCross(float x, float y, float w, float h) {
  const float side = std::min(w, h) - 2.0f;
  if (side < kCrossMinSide) return;
  const float stroke = std::max(std::floor(side * kCrossStroke), kCrossMinStroke);
  const float span = std::floor(side * kCrossSpan);
  // The corner of the square the arms' dots are centred in, on the cell's middle.
  const float left = std::floor(x + (w - span - stroke) / 2.0f);
  const float top = std::floor(y + (h - span - stroke) / 2.0f);
  const int steps = std::max(kCrossSteps, static_cast<int>(std::ceil(span / kCrossStepPixels)));
  for (int k = 0; k <= steps; ++k) {
    const float along = std::floor(span * static_cast<float>(k) / static_cast<float>(steps));
    DrawOval(left + along, top + along, stroke, stroke);
    DrawOval(left + span - along, top + along, stroke, stroke);
  }
}

}  // namespace

int32_t pzGrid::Render(int32_t x, int32_t y, int32_t w, int32_t h, const pzGrid* piece, int32_t px,
                       int32_t py) {
  const int32_t columns = GetWidth();
  const int32_t rows = GetHeight();
  if (columns <= 0 || rows <= 0) return 0;  // nothing to draw, and no pitch to divide by
  // Whole-pixel pitch: the drawn board may be a few pixels smaller than the rectangle.
  const int32_t cw = w / columns;
  const int32_t ch = h / rows;
  const bool glass = pzSettings::Glass != 0;
  const float fade = pzSettings::FadeTime;

  // The black background shows between the inset cells as the grid lines.
  SetBlend(ALPHABLEND);
  SetAlpha(1.0f);
  _colLines->Set();
  DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cw * columns),
           static_cast<float>(ch * rows));

  int clipX = 0;
  int clipY = 0;
  int clipW = 0;
  int clipH = 0;
  if (glass) GetViewport(clipX, clipY, clipW, clipH);  // each glass cell clips to itself

  const int32_t pieceW = piece != nullptr ? piece->GetWidth() : 0;
  const int32_t pieceH = piece != nullptr ? piece->GetHeight() : 0;
  const float pitchW = static_cast<float>(cw);
  const float pitchH = static_cast<float>(ch);

  // What every column's drawing depends on, besides its cells and the drawing state it starts with.
  uint64_t lookKey =
      MixKey(MixKey(KeyPair(y, rows), KeyPair(cw, ch)), KeyPair(glass, std::bit_cast<int32_t>(fade)));
  static constexpr TColour kNoMark{0, 0, 0, 0.0f};
  const std::array<const TColour*, 5> colours = {_colEmpty.get(), _colFilled.get(), _colSelected.get(),
                                                 _colImpossible.get(), _colMark ? _colMark.get() : &kNoMark};
  for (const TColour* colour : colours) {
    lookKey = MixKey(lookKey, KeyPair(colour->r | (colour->g << 8) | (colour->b << 16),
                                      std::bit_cast<int32_t>(colour->a)));
  }

  for (int32_t i = 0; i < columns; ++i) {
    const float cellX = static_cast<float>(int64_t{x} + int64_t{i} * cw);
    const int64_t pieceX = int64_t{i} - px;
    const auto covered = [&](int32_t j) {
      const int64_t pieceY = int64_t{j} - py;
      return pieceX >= 0 && pieceY >= 0 && pieceX < pieceW && pieceY < pieceH &&
             piece->GetGrid(static_cast<int32_t>(pieceX), static_cast<int32_t>(pieceY)) == 1;
    };
    // A column draws the same as in the last frame when its cells and the piece over them are the same: it
    // is kept as a group and drawn again without a call a cell. Not while a cell of it fades: drawing that
    // cell is what moves its fade on.
    const std::vector<int32_t>& column = _Grid[static_cast<size_t>(i)];
    uint64_t key = MixKey(lookKey, std::bit_cast<uint32_t>(cellX));
    for (int32_t j = 0; j < rows && key != 0; ++j) {
      const int32_t cell = column[static_cast<size_t>(j)];
      key = cell < 0 ? 0 : MixKey(key, KeyPair(cell, covered(j)));
    }
    if (RepeatGroup(key)) continue;
    for (int32_t j = 0; j < rows; ++j) {
      const float cellY = static_cast<float>(int64_t{y} + int64_t{j} * ch);
      int32_t& cell = _Grid[static_cast<size_t>(i)][static_cast<size_t>(j)];

      SetAlpha(1.0f);
      (cell > 0 ? _colFilled : _colEmpty)->Set();
      const bool hovered = covered(j);
      const bool taken = hovered && cell == 1;
      if (hovered) (taken ? _colImpossible : _colSelected)->Set();
      RenderBlock(cellX, cellY, pitchW, pitchH);
      if (taken && _colMark) {
        // Over the glass highlight, at full strength: the cross must read as plainly as the colour.
        SetAlpha(1.0f);
        _colMark->Set();
        DrawCross(cellX, cellY, pitchW, pitchH);
      }

      if (cell >= 0) continue;
      // A fade length of 0 (or less) never starts a fade; a cell left negative by a change of the
      // setting mid-fade just counts on up, unseen.
      if (fade > 0.0f) {
        // The filled colour fading out over the empty (or hover) colour...
        _colFilled->Set();
        SetAlpha(-static_cast<float>(cell) / fade);
        RenderBlock(cellX, cellY, pitchW, pitchH);
        // ...and a white flash added on top, with the alpha that RenderBlock left (the glass highlight
        // scaled it) and, with glass, still clipped to the cell's inner area.
        SetBlend(LIGHTBLEND);
        const int level = FlashLevel(cell, fade);
        SetColor(level, level, level);
        DrawRect(cellX, cellY, pitchW, pitchH);
        SetBlend(ALPHABLEND);
      }
      ++cell;
    }
    EndGroup();
  }

  if (glass) SetViewport(clipX, clipY, clipW, clipH);
  return 0;
}

int32_t pzGrid::RenderBlock(float x, float y, float w, float h) {
  // Shared by every cell; Set() only reads it.
  static const Colour highlight = TColour::White(0.4f);

  float ox = 0.0f;
  float oy = 0.0f;
  GetOrigin(ox, oy);
  const bool glass = pzSettings::Glass != 0;
  // Each cell is inset by 1 pixel on every side. A pitch under 2 pixels leaves no inner area at all.
  const float innerW = std::max(w - 2.0f, 0.0f);
  const float innerH = std::max(h - 2.0f, 0.0f);
  if (glass) {
    // The clip is in window pixels, so the origin is added here; Render restores it after the last cell.
    SetViewport(TruncateSaturating(x + ox + 1.0f), TruncateSaturating(y + oy + 1.0f),
                TruncateSaturating(innerW), TruncateSaturating(innerH));
  }
  DrawRect(x + 1.0f, y + 1.0f, innerW, innerH);
  if (glass) {
    // An ellipse centred on the middle of the top edge: clipped, it lights the upper part of the cell.
    highlight->Set();
    DrawOval(x - w / 3.0f, y - h / 2.0f, w * 1.6666666f, h);
  }
  return 0;
}

int32_t pzGrid::AdvanceFades() {
  for (auto& column : _Grid) {
    for (int32_t& cell : column) {
      if (cell < 0) ++cell;
    }
  }
  return 0;
}
