// The box inside an oval's outline: every pixel of it lies well inside the polygon, and it is most of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/frame/oval_outline.h"

namespace {

using platform::OutlinePoint;
using platform::PixelBox;
using platform::Primitive;

// An oval primitive over the box (x0, y0)-(x1, y1), clipped to (0, 0)-(w, h).
Primitive Oval(float x0, float y0, float x1, float y1, int w, int h) {
  Primitive p{};
  p.kind = platform::PrimKind::kOval;
  p.cx1 = static_cast<int16_t>(w);
  p.cy1 = static_cast<int16_t>(h);
  p.oval = {x0, y0, x1, y1};
  p.x0 = static_cast<int16_t>(std::max(x0, 0.0f));
  p.y0 = static_cast<int16_t>(std::max(y0, 0.0f));
  p.x1 = static_cast<int16_t>(std::min(x1, static_cast<float>(w)));
  p.y1 = static_cast<int16_t>(std::min(y1, static_cast<float>(h)));
  return p;
}

// How far (x, y) lies inside the convex polygon: the least distance to the line of an edge, negative
// outside.
double Inside(const std::vector<OutlinePoint>& polygon, double x, double y) {
  double least = 1e9;
  double area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const OutlinePoint& a = polygon[i];
    const OutlinePoint& b = polygon[(i + 1) % polygon.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  const double turn = area > 0 ? 1.0 : -1.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const OutlinePoint& a = polygon[i];
    const OutlinePoint& b = polygon[(i + 1) % polygon.size()];
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double length = std::sqrt(ex * ex + ey * ey);
    if (length == 0) continue;
    least = std::min(least, turn * (ex * (y - a.y) - ey * (x - a.x)) / length);
  }
  return least;
}

TEST(OvalOutline, TheBoxInsideLiesWellInsideAndIsMostOfIt) {
  struct Case {
    const char* name;
    Primitive oval;
    double share;  // of the clipped box, at least
  };
  // Glass highlights (the cell's inner area cut by an ellipse over its top edge) at several pitches, a
  // whole ellipse, one cut on every side, a thin one.
  const Case cases[] = {
      {"highlight, pitch 92", Oval(-31, -46, 122, 46, 90, 90), 0.6},
      {"highlight, pitch 208", Oval(-70, -104, 277, 104, 206, 206), 0.6},
      {"highlight, pitch 420", Oval(-141, -210, 560, 210, 418, 418), 0.6},
      {"a whole ellipse", Oval(10, 20, 210, 120, 300, 300), 0.45},  // the most a box can hold is half
      {"cut on every side", Oval(-40, -30, 140, 130, 100, 100), 0.8},
      {"thin", Oval(0, 0, 300, 6, 300, 300), 0.0},
  };
  for (const Case& c : cases) {
    platform::OvalOutliner outliner;
    const std::vector<OutlinePoint> polygon = outliner.Outline(c.oval);
    const PixelBox box = outliner.InnerBox(polygon);
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) {
        // The pixel's centre at least half a pixel inside: the pixel is wholly inside.
        ASSERT_GE(Inside(polygon, x + 0.5, y + 0.5), 0.5) << c.name << ": pixel (" << x << ", " << y << ")";
      }
    }
    const double bounds = (c.oval.x1 - c.oval.x0) * (c.oval.y1 - c.oval.y0);
    const double pixels = box.Empty() ? 0 : static_cast<double>(box.x1 - box.x0) * (box.y1 - box.y0);
    EXPECT_GE(pixels / bounds, c.share) << c.name;
  }
}

}  // namespace
