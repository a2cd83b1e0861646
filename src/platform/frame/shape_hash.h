// 64-bit hashing of what primitives draw, for telling frames and atlas cells apart (not against adversaries).
#pragma once

#include <bit>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

// Mixes v into h: one multiply per word, order-dependent.
inline uint64_t Combine(uint64_t h, uint64_t v) { return MixKey(h, v); }

// Four 16-bit coordinates in one word.
inline uint64_t Pack16(int a, int b, int c, int d) {
  return uint64_t{static_cast<uint16_t>(a)} | (uint64_t{static_cast<uint16_t>(b)} << 16) |
         (uint64_t{static_cast<uint16_t>(c)} << 32) | (uint64_t{static_cast<uint16_t>(d)} << 48);
}

// Two floats by their bits.
inline uint64_t PackFloats(float a, float b) {
  return uint64_t{std::bit_cast<uint32_t>(a)} | (uint64_t{std::bit_cast<uint32_t>(b)} << 32);
}

// Colour, blend and kind of a primitive in one word.
inline uint64_t Style(uint32_t rgba, uint8_t blend, int kind) {
  return uint64_t{rgba} | (uint64_t{blend} << 32) | (uint64_t(kind) << 40);
}

}  // namespace platform
