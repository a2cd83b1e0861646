// The shared whole-number helpers at the ends of their ranges, where their out-of-range rules differ.
#include "textcolour/integers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Integers, SaturatingAddHoldsAtBothEnds) {
  struct Case {
    int32_t a, b, sum;
  };
  const Case cases[] = {
      {2, 3, 5},          {kMax, 1, kMax},       {kMax - 20, 20, kMax}, {kMax, kMax, kMax}, {kMin, -1, kMin},
      {kMin, kMin, kMin}, {kMin, 20, kMin + 20}, {-1, kMin, kMin},      {kMax, kMin, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// The two truncations agree inside the int range and part ways outside it: one holds at the ends, the other
// gives nothing.
TEST(Integers, TruncationsTowardZeroAndTheirOutOfRangeRules) {
  struct Case {
    float value;
    int saturating;
    std::optional<int> checked;
  };
  const Case cases[] = {
      {2.9f, 2, 2},
      {-2.9f, -2, -2},
      {-0.5f, 0, 0},
      {2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kMax, std::nullopt},
      {-2147483648.0f, kMin, kMin},
      {-2147483904.0f, kMin, std::nullopt},  // the next float below -2^31
      {1e30f, kMax, std::nullopt},
      {kInf, kMax, std::nullopt},
      {-kInf, kMin, std::nullopt},
      {kNaN, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncateSaturating(c.value), c.saturating);
    EXPECT_EQ(TruncateChecked(c.value), c.checked);
  }
}

}  // namespace
