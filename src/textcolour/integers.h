// Whole-number helpers the drawing, the rules and the menus share: adding without overflow, and float to int.
#pragma once

#include <cstdint>
#include <optional>

// a + b, held at the ends of the 32-bit range instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);

// value truncated toward zero, held at the ends of the int range (infinities too); NaN gives 0.
int TruncateSaturating(float value);

// value truncated toward zero; none when it is NaN, infinite or outside the int range.
std::optional<int> TruncateChecked(float value);
