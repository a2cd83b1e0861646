// The program's one seeded pseudo-random generator: minimal-standard Lehmer (48271, 2^31 - 1), Schrage steps.
#include "random/random.h"

#include <cstdint>

namespace {

constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = 44488;   // kModulus / kMultiplier
constexpr int32_t kRemainder = 3399;   // kModulus % kMultiplier
constexpr int32_t kStartState = 4660;  // 0x1234: before any seeding, and for seeds that would stick

int32_t state = kStartState;

// One step of s = 48271 * s mod (2^31 - 1) by Schrage's method: no intermediate leaves 32 bits.
int32_t Step() {
  state = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
  if (state < 0) state += kModulus;
  return state;
}

}  // namespace

void SeedRnd(int32_t seed) {
  state = seed & kModulus;
  // 0 is a fixed point of the step and 2^31 - 1 is 0 modulo the modulus.
  if (state == 0 || state == kModulus) state = kStartState;
}

double RndDouble() {
  // Bits 2..28 of one step above bits 3..28 of the next: 53 bits, all exact in a double.
  const int32_t hi = Step() & 0x1FFFFFFC;
  const int32_t lo = Step() & 0x1FFFFFF8;
  return (static_cast<double>(hi) + static_cast<double>(lo) / 134217728.0) / 536870912.0;  // 2^27, 2^29
}

float RndFloat() {
  return static_cast<float>(Step() & 0x0FFFFFF0) / 268435456.0f;  // 2^28, exact in single precision
}

int32_t Rand(int32_t min, int32_t max) {
  // The span is taken in 64 bits so that bounds far apart (INT32_MIN and INT32_MAX) do not overflow.
  const int64_t range = int64_t{max} - int64_t{min};
  if (range > 0) {
    return static_cast<int32_t>(min + static_cast<int64_t>(RndDouble() * static_cast<double>(range + 1)));
  }
  return static_cast<int32_t>(max + static_cast<int64_t>(RndDouble() * static_cast<double>(1 - range)));
}

double Rnd(double a, double b) {
  if (b > a) return RndDouble() * (b - a) + a;
  return RndDouble() * (a - b) + b;
}

int32_t RndSeed() { return state; }
