// Adding without overflow and truncating floats to int, each with its out-of-range rule.
#include "textcolour/integers.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::optional<int> TruncateChecked(float value) {
  if (!std::isfinite(value) || value >= kTwoTo31 || value < -kTwoTo31) return std::nullopt;
  return static_cast<int>(value);
}
