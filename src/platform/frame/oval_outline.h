// Ellipses as polygons: the outline of an oval primitive, cut to its clip, on a 1/256-pixel grid.
#pragma once

#include <vector>

#include "platform/frame/pixel_box.h"
#include "platform/frame/primitive.h"

namespace platform {

// A vertex of an outline, relative to the primitive's clip corner.
struct OutlinePoint {
  float x = 0, y = 0;
};

// Computes outlines, keeping its buffers and the unit circles between calls.
class OvalOutliner {
 public:
  // The outline of oval primitive p relative to its clip's corner, cut to the clip: the same wherever the
  // clip is, so an ellipse cut by a cell draws the same pixels in every cell. Valid until the next call.
  const std::vector<OutlinePoint>& Outline(const Primitive& p);

  // The largest box of whole pixels (roughly: a few rows are tried) lying wholly inside an outline of
  // Outline's, relative to the same corner: every pixel of it has its centre well inside the polygon, so
  // the rasteriser covers it whatever its rules for edges. Empty when there is none.
  PixelBox InnerBox(const std::vector<OutlinePoint>& outline);

  // A point while an outline is being cut.
  struct Point {
    double x = 0, y = 0;
  };

 private:
  const std::vector<Point>& UnitCircle(int segments);

  std::vector<std::vector<Point>> unitCircles_;  // by segments / 4
  std::vector<Point> cut_;
  std::vector<Point> scratch_;
  std::vector<OutlinePoint> outline_;
  std::vector<float> left_;  // InnerBox: the polygon's extent along each whole-pixel row line
  std::vector<float> right_;
};

// Keeps the part of a convex polygon on one side of an axis-aligned line (one step of Sutherland-Hodgman):
// the side where the x (or y) coordinate is at least `bound` when keepGreater, at most it otherwise.
void ClipEdge(const std::vector<OvalOutliner::Point>& in, std::vector<OvalOutliner::Point>& out, bool alongX,
              double bound, bool keepGreater);

}  // namespace platform
