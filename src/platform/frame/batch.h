// Batches: triangles of one blend mode and texture, in the record's own vertex type.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/pixel_box.h"
#include "platform/frame/primitive.h"

namespace platform {

// A vertex as a replay target takes it: position, colour, texture coordinates (laid out as SDL's).
struct Vertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

// Triangles drawn in one call: one blend mode (a Blend) and one texture (null for none).
struct Batch {
  uint8_t blend = kBlendAlpha;
  void* texture = nullptr;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// Appends the quad over `box` in one colour (rgba as a Primitive holds it), showing the texture between
// (u0, v0) and (u1, v1).
inline void AddQuad(Batch& batch, const PixelBox& box, float u0, float v0, float u1, float v1,
                    uint32_t rgba) {
  const auto r = static_cast<uint8_t>(rgba);
  const auto g = static_cast<uint8_t>(rgba >> 8);
  const auto b = static_cast<uint8_t>(rgba >> 16);
  const auto a = static_cast<uint8_t>(rgba >> 24);
  const auto x0 = static_cast<float>(box.x0);
  const auto y0 = static_cast<float>(box.y0);
  const auto x1 = static_cast<float>(box.x1);
  const auto y1 = static_cast<float>(box.y1);
  const int base = static_cast<int>(batch.vertices.size());
  batch.vertices.push_back({x0, y0, r, g, b, a, u0, v0});
  batch.vertices.push_back({x1, y0, r, g, b, a, u1, v0});
  batch.vertices.push_back({x1, y1, r, g, b, a, u1, v1});
  batch.vertices.push_back({x0, y1, r, g, b, a, u0, v1});
  for (const int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + k);
}

}  // namespace platform
