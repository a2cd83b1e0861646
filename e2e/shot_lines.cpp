// Reads a binary PPM screenshot and tells the journeys where its text lines and its board are, and how well
// a text colour stands out against what lies around a line.
//   shot_lines FILE board                             the board: x y side of the longest run of black in a
//   row shot_lines FILE lines X Y W H ink R,G,B TOL       lines of pixels within TOL of the colour, one a
//   line shot_lines FILE lines X Y W H bg R,G,B TOL        lines of pixels further than TOL from the colour
//   shot_lines FILE contrast X0 Y0 X1 Y1 R,G,B GAP    the least contrast of the colour against the pixels GAP
//                                                     rows above and below the line box (X0, Y0)-(X1, Y1)
// A line is printed as "top bottom left right" (inclusive): rows holding such pixels, between runs of rows
// that hold none, within the box (X, Y, W, H).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct Colour {
  int r = 0, g = 0, b = 0;
};

bool ReadPpm(const std::string& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  if (!in || magic != "P6" || max != 255 || image.width <= 0 || image.height <= 0) return false;
  in.get();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(in);
}

Colour ParseColour(const char* text) {
  Colour c;
  if (std::sscanf(text, "%d,%d,%d", &c.r, &c.g, &c.b) != 3) {
    std::fprintf(stderr, "shot_lines: %s is not R,G,B\n", text);
    std::exit(2);
  }
  return c;
}

int Distance(const unsigned char* p, const Colour& c) {
  return std::max({std::abs(p[0] - c.r), std::abs(p[1] - c.g), std::abs(p[2] - c.b)});
}

double Luminance(int r, int g, int b) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double one, double two) { return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05); }

int Board(const Image& image) {
  int bestLength = 0, bestX = 0, bestY = 0;
  for (int y = 0; y < image.height; ++y) {
    int run = 0;
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      run = p[0] == 0 && p[1] == 0 && p[2] == 0 ? run + 1 : 0;
      if (run > bestLength) {
        bestLength = run;
        bestX = x - run + 1;
        bestY = y;
      }
    }
  }
  std::printf("%d %d %d\n", bestX, bestY, bestLength);
  return bestLength > 0 ? 0 : 1;
}

int Lines(const Image& image, int x0, int y0, int w, int h, bool ink, const Colour& colour, int tolerance) {
  const int x1 = std::min(x0 + w, image.width);
  const int y1 = std::min(y0 + h, image.height);
  // A line ends at a run of kBlankRows rows without such pixels: a descender's tip, alone in its row at a
  // small size, stays with its line.
  constexpr int kBlankRows = 3;
  int top = -1, left = 0, right = 0, bottom = 0;
  for (int y = std::max(y0, 0); y <= y1; ++y) {
    int first = -1, last = -1;
    for (int x = std::max(x0, 0); y < y1 && x < x1; ++x) {
      const bool near = Distance(image.At(x, y), colour) <= tolerance;
      if (near == ink) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      if (top < 0) {
        top = y;
        left = first;
        right = last;
      }
      left = std::min(left, first);
      right = std::max(right, last);
      bottom = y;
    } else if (top >= 0 && (y - bottom >= kBlankRows || y == y1)) {
      std::printf("%d %d %d %d\n", top, bottom, left, right);
      top = -1;
    }
  }
  return 0;
}

int LeastContrast(const Image& image, int x0, int y0, int x1, int y1, const Colour& text, int gap) {
  const double ink = Luminance(text.r, text.g, text.b);
  double least = 1e9;
  for (const int y : {y0 - gap, y1 + gap}) {
    if (y < 0 || y >= image.height) continue;
    for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x) {
      const unsigned char* p = image.At(x, y);
      least = std::min(least, Contrast(ink, Luminance(p[0], p[1], p[2])));
    }
  }
  std::printf("%.2f\n", least);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Image image;
  if (argc < 3 || !ReadPpm(argv[1], image)) {
    std::fprintf(stderr, "shot_lines: cannot read %s\n", argc > 1 ? argv[1] : "(nothing)");
    return 2;
  }
  const std::string what = argv[2];
  if (what == "board") return Board(image);
  if (what == "lines" && argc == 10) {
    return Lines(image, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                 std::string(argv[7]) == "ink", ParseColour(argv[8]), std::atoi(argv[9]));
  }
  if (what == "contrast" && argc == 9) {
    return LeastContrast(image, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                         std::atoi(argv[6]), ParseColour(argv[7]), std::atoi(argv[8]));
  }
  std::fprintf(stderr, "shot_lines: unknown request\n");
  return 2;
}
