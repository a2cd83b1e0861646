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

PixelBox OvalOutliner::InnerBox(const std::vector<OutlinePoint>& outline) {
  if (outline.size() < 3) return {};
  float top = outline[0].y;
  float bottom = outline[0].y;
  for (const OutlinePoint& v : outline) {
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  const int y0 = static_cast<int>(std::ceil(top));
  const int y1 = static_cast<int>(std::floor(bottom));
  if (y1 - y0 < 1) return {};
  // Where each line y = y0, y0 + 1, ... meets the polygon.
  const auto lines = static_cast<size_t>(y1 - y0 + 1);
  left_.assign(lines, INFINITY);
  right_.assign(lines, -INFINITY);
  for (size_t i = 0; i < outline.size(); ++i) {
    const OutlinePoint& a = outline[i];
    const OutlinePoint& b = outline[(i + 1) % outline.size()];
    const int from = std::max(static_cast<int>(std::ceil(std::min(a.y, b.y))), y0);
    const int to = std::min(static_cast<int>(std::floor(std::max(a.y, b.y))), y1);
    for (int y = from; y <= to; ++y) {
      const auto at = static_cast<size_t>(y - y0);
      if (a.y == b.y) {
        left_[at] = std::min({left_[at], a.x, b.x});
        right_[at] = std::max({right_[at], a.x, b.x});
        continue;
      }
      const float x = a.x + (static_cast<float>(y) - a.y) * (b.x - a.x) / (b.y - a.y);
      left_[at] = std::min(left_[at], x);
      right_[at] = std::max(right_[at], x);
    }
  }
  // The polygon is convex: it holds the box between a row's two lines wherever both hold it. A margin far
  // beyond any rounding keeps every pixel clear of the edges.
  constexpr float kMargin = 1.0f / 16.0f;
  const int rows = y1 - y0;
  const auto columns = [&](int row, int& c0, int& c1) {
    const auto r = static_cast<size_t>(row);
    c0 = static_cast<int>(std::ceil(std::max(left_[r], left_[r + 1]) + kMargin));
    c1 = static_cast<int>(std::floor(std::min(right_[r], right_[r + 1]) - kMargin));
    return c1 > c0;
  };
  PixelBox best;
  int bestPixels = 0;
  // Each tried row's columns, as far up and down as the rows hold them.
  const int step = std::max(1, rows / 16);
  for (int row = 0; row < rows; row += step) {
    int c0 = 0;
    int c1 = 0;
    if (!columns(row, c0, c1)) continue;
    int first = row;
    int last = row;
    int a = 0;
    int b = 0;
    while (first > 0 && columns(first - 1, a, b) && a <= c0 && b >= c1) --first;
    while (last + 1 < rows && columns(last + 1, a, b) && a <= c0 && b >= c1) ++last;
    const int pixels = (c1 - c0) * (last - first + 1);
    if (pixels > bestPixels) {
      bestPixels = pixels;
      best = {c0, y0 + first, c1, y0 + last + 1};
    }
  }
  return best;
}

}  // namespace platform
