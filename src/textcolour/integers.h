// Whole-number helpers the drawing, the rules and the menus share: adding without overflow, and float to int.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// 2^31 as a float: every float at or above it is past the largest int, every float below it is within.
inline constexpr float kTwoTo31 = 2147483648.0f;

// a + b, held at the ends of the 32-bit range instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);

// value truncated toward zero, held at the ends of the int range (infinities too); NaN gives 0. Inline: a
// board's every cell clips with it.
inline int TruncateSaturating(float value) {
  if (std::isnan(value)) return 0;
  if (value <= -kTwoTo31) return std::numeric_limits<int>::min();
  if (value >= kTwoTo31) return std::numeric_limits<int>::max();
  return static_cast<int>(value);  // within the range, the conversion truncates toward zero
}

// value truncated toward zero; none when it is NaN, infinite or outside the int range.
std::optional<int> TruncateChecked(float value);
