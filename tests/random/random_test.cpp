// The random source: seeding, the step, and the exact values each kind of draw gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "random/random.h"

namespace {

// Draws from the one shared state, so the result depends on the last SeedRnd and on the draws
// since.
std::vector<int32_t> RandSequence(int count, int32_t min, int32_t max) {
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Rand(min, max));
  return out;
}

TEST(RandomSeed, SeedsThatWouldStickGiveTheStartState) {
  // With the sign bit dropped, -1 becomes 2147483647, the modulus itself. That and 0 are both zero
  // modulo it, and multiplying would never leave zero.
  for (const int32_t seed : {0, -1, std::numeric_limits<int32_t>::max()}) {
    // Moves the state off 4660 first, so a SeedRnd that did nothing could not pass.
    SeedRnd(99);
    SeedRnd(seed);
    EXPECT_EQ(RndSeed(), 4660) << seed;
  }
}

TEST(RandomSeed, SignBitIsDropped) {
  SeedRnd(-2);  // 0xFFFFFFFE
  EXPECT_EQ(RndSeed(), 2147483646);
  SeedRnd(std::numeric_limits<int32_t>::min() + 5);
  EXPECT_EQ(RndSeed(), 5);
}

TEST(RandomStep, FirstStepsFromSeedOne) {
  SeedRnd(1);
  EXPECT_FLOAT_EQ(RndFloat(), 48256.0f / 268435456.0f);  // 48271 with the low four bits masked off
  EXPECT_EQ(RndSeed(), 48271);
  RndFloat();
  // 48271 * 48271 is 2330089441, and less the modulus 2147483647 that leaves 182605794.
  EXPECT_EQ(RndSeed(), 182605794);
}

TEST(RandomStep, StaysInRangeFromTheLargestState) {
  // 2^31 - 2 is -1 modulo the modulus, so its successor is M - 48271; no overflow on the way.
  SeedRnd(2147483646);
  RndFloat();
  EXPECT_EQ(RndSeed(), 2147483647 - 48271);
}

TEST(RandomDouble, FirstValueFromSeedOneIsExact) {
  SeedRnd(1);
  const double d = RndDouble();
  // The numerator is 48268 * 2^22 + 5706431: the first state, 48271, without its low two bits,
  // then the second, 182605794, shifted right by five. It fits a double's 53 bits, so exact
  // equality holds.
  EXPECT_EQ(d, 202456371903.0 / std::ldexp(1.0, 51));
  EXPECT_NEAR(d, 0.0000899087, 1e-10);
  EXPECT_EQ(RndSeed(), 182605794);  // two steps
}

TEST(RandomDouble, StaysBelowOne) {
  SeedRnd(12345);
  for (int i = 0; i < 10000; ++i) {
    const double d = RndDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

TEST(RandomRand, KnownSequences) {
  SeedRnd(1);
  EXPECT_EQ(RandSequence(8, 0, 34), (std::vector<int32_t>{0, 14, 30, 2, 1, 12, 11, 12}));
  SeedRnd(0);  // the start state, as before any seeding
  EXPECT_EQ(RandSequence(8, 0, 34), (std::vector<int32_t>{14, 7, 24, 5, 19, 5, 26, 12}));
}

TEST(RandomRand, EqualBoundsStillTakeTwoSteps) {
  SeedRnd(1);
  EXPECT_EQ(Rand(5, 5), 5);
  // The state is where two steps from seed 1 lead, so a one-value range shifts later draws no
  // differently than a wide one.
  EXPECT_EQ(RndSeed(), 182605794);
}

TEST(RandomRand, ReversedBoundsStayBetweenThem) {
  SeedRnd(7);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = Rand(5, 2);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 5);
    // The asserts above keep the index within 0 to 3.
    ++seen[static_cast<size_t>(v - 2)];
  }
  for (const int count : seen) EXPECT_GT(count, 0);
}

TEST(RandomRand, ExtremeBoundsDoNotOverflow) {
  constexpr int32_t lo = std::numeric_limits<int32_t>::min();
  constexpr int32_t hi = std::numeric_limits<int32_t>::max();
  SeedRnd(3);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    // The distance between these bounds is 2^32 - 1, too wide for an int32_t.
    const int32_t a = Rand(lo, hi);
    const int32_t b = Rand(hi, lo);
    negative = negative || a < 0 || b < 0;
    positive = positive || a > 0 || b > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomRnd, BetweenTheBoundsInEitherOrder) {
  SeedRnd(1);
  const double first = Rnd(2.0, 4.0);
  EXPECT_DOUBLE_EQ(first, 202456371903.0 / std::ldexp(1.0, 51) * 2.0 + 2.0);
  SeedRnd(1);
  // Swapped bounds give the same value, about 2.00018, not its mirror image near 4.
  EXPECT_DOUBLE_EQ(Rnd(4.0, 2.0), first);
}

TEST(RandomSeed, ReseedingRepeatsTheSequence) {
  SeedRnd(424242);
  const auto a = RandSequence(20, 0, 34);
  SeedRnd(424242);
  EXPECT_EQ(RandSequence(20, 0, 34), a);
}

}  // namespace
