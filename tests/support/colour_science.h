// Judging colours by numbers: WCAG 2.1 contrast, simulated colour-vision deficiencies (Machado, Oliveira and
// Fernandes 2009, full severity, in linear RGB) and the CIEDE2000 colour difference, from the published
// formulas.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "textcolour/colour.h"

namespace colour_science {

// An sRGB colour with components 0..255, not rounded: what blending gives before the display stores it.
struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

inline Rgb RgbOf(const TColour& colour) {
  return {static_cast<double>(colour.r), static_cast<double>(colour.g), static_cast<double>(colour.b)};
}

// top drawn at alpha over under, blended per component as the renderer blends.
inline Rgb Over(const Rgb& top, double alpha, const Rgb& under) {
  const auto mix = [alpha](double t, double u) { return t * alpha + u * (1.0 - alpha); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

// One sRGB component (0..255) as linear light (0..1). Where the threshold sits (0.04045 here, 0.03928 in
// WCAG's text) makes no difference to any 8-bit value.
inline double Linear(double component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Linear3 = std::array<double, 3>;
inline Linear3 LinearOf(const Rgb& c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

// WCAG 2.1 relative luminance and contrast ratio (1 to 21).
inline double RelativeLuminance(const Rgb& c) {
  const Linear3 l = LinearOf(c);
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
inline double Contrast(const Rgb& a, const Rgb& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 3> kDeficiencies = {Vision::Protanopia, Vision::Deuteranopia,
                                                        Vision::Tritanopia};
inline const char* NameOf(Vision vision) {
  switch (vision) {
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Normal:
      break;
  }
  return "normal";
}

// What an eye with the deficiency sees, as linear RGB clamped to the displayable range: Machado et al.'s
// matrices for severity 1.0.
inline Linear3 Simulate(const Linear3& c, Vision vision) {
  using Matrix = std::array<std::array<double, 3>, 3>;
  static constexpr Matrix kProtanopia = {
      {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
  static constexpr Matrix kDeuteranopia = {
      {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
  static constexpr Matrix kTritanopia = {
      {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
  const Matrix* m = nullptr;
  switch (vision) {
    case Vision::Protanopia:
      m = &kProtanopia;
      break;
    case Vision::Deuteranopia:
      m = &kDeuteranopia;
      break;
    case Vision::Tritanopia:
      m = &kTritanopia;
      break;
    case Vision::Normal:
      return c;
  }
  Linear3 out{};
  for (size_t i = 0; i < 3; ++i) {
    const double v = (*m)[i][0] * c[0] + (*m)[i][1] * c[1] + (*m)[i][2] * c[2];
    out[i] = std::clamp(v, 0.0, 1.0);
  }
  return out;
}

// CIE L*a*b* under D65 of a linear sRGB colour.
struct Lab {
  double L = 0.0;
  double a = 0.0;
  double b = 0.0;
};
inline Lab LabOf(const Linear3& c) {
  const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
  };
  const double fx = f(x / 0.95047);
  const double fy = f(y / 1.0);
  const double fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIEDE2000 difference of two colours (kL = kC = kH = 1), as Sharma, Wu and Dalal (2005) set it out.
inline double DeltaE2000(const Lab& one, const Lab& two) {
  constexpr double kPi = 3.14159265358979323846;
  const auto rad = [](double degrees) { return degrees * kPi / 180.0; };
  const auto pow7 = [](double v) { return std::pow(v, 7.0); };
  const double pow25 = pow7(25.0);

  const double cBar = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2.0;
  const double g = 0.5 * (1.0 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow25)));
  const double a1 = (1.0 + g) * one.a;
  const double a2 = (1.0 + g) * two.a;
  const double c1 = std::hypot(a1, one.b);
  const double c2 = std::hypot(a2, two.b);
  const auto hue = [&](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / kPi;
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1 = hue(one.b, a1);
  const double h2 = hue(two.b, a2);

  const double dL = two.L - one.L;
  const double dC = c2 - c1;
  double dh = 0.0;
  if (c1 * c2 != 0.0) {
    dh = h2 - h1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2.0));

  const double lBar = (one.L + two.L) / 2.0;
  const double cBarPrime = (c1 + c2) / 2.0;
  double hBar = h1 + h2;
  if (c1 * c2 != 0.0) {
    if (std::fabs(h1 - h2) <= 180.0) {
      hBar = (h1 + h2) / 2.0;
    } else {
      hBar = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                   0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
  const double rC = 2.0 * std::sqrt(pow7(cBarPrime) / (pow7(cBarPrime) + pow25));
  const double lTerm = (lBar - 50.0) * (lBar - 50.0);
  const double sL = 1.0 + 0.015 * lTerm / std::sqrt(20.0 + lTerm);
  const double sC = 1.0 + 0.045 * cBarPrime;
  const double sH = 1.0 + 0.015 * cBarPrime * t;
  const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
  const double l = dL / sL;
  const double c = dC / sC;
  const double h = dH / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// The CIEDE2000 difference of two colours as an eye with that vision sees them.
inline double Difference(const Rgb& one, const Rgb& two, Vision vision) {
  return DeltaE2000(LabOf(Simulate(LinearOf(one), vision)), LabOf(Simulate(LinearOf(two), vision)));
}

}  // namespace colour_science
