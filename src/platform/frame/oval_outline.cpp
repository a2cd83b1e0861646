// Ellipse outlines: segments by radius, a whole quad when the clip lies inside, else a polygon cut to it.
#include "platform/frame/oval_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// On the 1/256-pixel grid: exactly representable, so moving by whole pixels keeps every vertex exact.
double OnGrid(double v) { return std::round(v * 256.0) / 256.0; }

}  // namespace

void ClipEdge(const std::vector<OvalOutliner::Point>& in, std::vector<OvalOutliner::Point>& out, bool alongX,
              double bound, bool keepGreater) {
  using P = OvalOutliner::Point;
  out.clear();
  const auto coord = [alongX](const P& p) { return alongX ? p.x : p.y; };
  const auto inside = [&](const P& p) { return keepGreater ? coord(p) >= bound : coord(p) <= bound; };
  for (size_t i = 0; i < in.size(); ++i) {
    const P& a = in[i];
    const P& b = in[(i + 1) % in.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      const double t = (bound - coord(a)) / (coord(b) - coord(a));
      P cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      (alongX ? cut.x : cut.y) = bound;  // exactly on the edge, whatever the rounding of t
      out.push_back(cut);
    }
  }
}

const std::vector<OvalOutliner::Point>& OvalOutliner::UnitCircle(int segments) {
  const auto index = static_cast<size_t>(segments / 4);
  if (unitCircles_.size() <= index) unitCircles_.resize(index + 1);
  std::vector<Point>& circle = unitCircles_[index];
  if (circle.empty()) {
    for (int i = 0; i < segments; ++i) {
      const double angle = 2 * std::numbers::pi * i / segments;
      circle.push_back({std::cos(angle), std::sin(angle)});
    }
  }
  return circle;
}

const std::vector<OutlinePoint>& OvalOutliner::Outline(const Primitive& p) {
  outline_.clear();
  // Everything relative to the clip's corner, so that the same cell gives the same outline anywhere.
  const double w = p.cx1 - p.cx0;
  const double h = p.cy1 - p.cy0;
  const double rx = (static_cast<double>(p.oval.x1) - static_cast<double>(p.oval.x0)) / 2;
  const double ry = (static_cast<double>(p.oval.y1) - static_cast<double>(p.oval.y0)) / 2;
  const double cx = static_cast<double>(p.oval.x0) - p.cx0 + rx;
  const double cy = static_cast<double>(p.oval.y0) - p.cy0 + ry;
  // Segments grow with the square root of the radius, which keeps the polygon within 1/8 pixel of the
  // ellipse; a multiple of 4 puts vertices on the ends of both axes, so the ellipse fills its box.
  const double radius = std::max(rx, ry);
  const int segments =
      std::clamp(4 * static_cast<int>(std::ceil(std::numbers::pi / 2 * std::sqrt(radius))), 8, 256);

  // The polygon holds the ellipse shrunk by cos(pi / segments); a clip whose corners lie inside that (with a
  // margin well beyond the 1/256 grid) lies inside the polygon and is covered whole: one quad.
  const double inner = std::cos(std::numbers::pi / segments) - 0.01 / std::max(std::min(rx, ry), 1e-9);
  const auto within = [&](double x, double y) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return inner > 0 && dx * dx + dy * dy <= inner * inner;
  };
  if (within(0, 0) && within(w, 0) && within(w, h) && within(0, h)) {
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    outline_.assign({{0, 0}, {fw, 0}, {fw, fh}, {0, fh}});
    return outline_;
  }

  cut_.clear();
  for (const Point& unit : UnitCircle(segments)) cut_.push_back({cx + rx * unit.x, cy + ry * unit.y});
  const bool inside = cx - rx >= 0 && cx + rx <= w && cy - ry >= 0 && cy + ry <= h;
  if (!inside) {
    ClipEdge(cut_, scratch_, true, 0.0, true);
    ClipEdge(scratch_, cut_, true, w, false);
    ClipEdge(cut_, scratch_, false, 0.0, true);
    ClipEdge(scratch_, cut_, false, h, false);
  }
  for (const Point& v : cut_)
    outline_.push_back({static_cast<float>(OnGrid(v.x)), static_cast<float>(OnGrid(v.y))});
  return outline_;
}

}  // namespace platform
