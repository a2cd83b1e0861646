// A replay target without graphics for frame record tests: it keeps the areas and batches it is given and
// checks each batch's indices and vertices against the surface being drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frame/replay_target.h"

// Stands in for a graphics device by handing out the addresses of its own members as textures and
// drawing nothing. DrawInto selects the window or the cell texture, and that choice decides which
// bounds and which counter Draw uses. The counts add up over the object's whole life, so a test
// comparing frames must take differences.
class LoggingTarget final : public platform::ReplayTarget {
 public:
  LoggingTarget(int width, int height, bool cellTexture)
      : width_(width), height_(height), cells_(cellTexture) {}

  void* FontTexture(const TImageFont& /*font*/) override { return &fontTexture_; }
  void* MakeCellTexture(int side) override {
    cellSide_ = side;
    // Null tells the caller there is no cell texture; DrawInto then accepts only the window.
    return cells_ ? &cellTexture_ : nullptr;
  }
  void* MakeMaskTexture(int /*side*/, const std::vector<uint8_t>& /*coverage*/) override {
    ++masksMade;
    return &maskTexture_;
  }
  void DrawInto(void* texture) override {
    EXPECT_TRUE(texture == nullptr || texture == &cellTexture_);
    intoCells_ = texture != nullptr;
    // A scissor does not outlive a change of surface, so ClearWindow passes right after
    // DrawInto(nullptr).
    scissor_.reset();
  }
  void Scissor(const platform::PixelBox* area) override {
    if (area != nullptr) {
      EXPECT_FALSE(area->Empty());
      scissor_ = *area;
    } else {
      scissor_.reset();
    }
  }
  void ClearWindow(uint8_t /*r*/, uint8_t /*g*/, uint8_t /*b*/) override {
    EXPECT_FALSE(intoCells_);
    EXPECT_FALSE(scissor_.has_value()) << "a scissor does not limit a clear";
    ++clears;
  }
  void Draw(const platform::Batch& batch) override {
    // Counted before the checks: a failed ASSERT leaves Draw at once, so a bad batch is counted
    // but its triangles are not.
    ++batches;
    (intoCells_ ? cellBatches : windowBatches)++;
    // Whole triangles of vertices that exist, on the surface drawn into.
    ASSERT_EQ(batch.indices.size() % 3, 0u);
    for (const int i : batch.indices) {
      ASSERT_GE(i, 0);
      ASSERT_LT(static_cast<size_t>(i), batch.vertices.size());
    }
    const float w = static_cast<float>(intoCells_ ? cellSide_ : width_);
    const float h = static_cast<float>(intoCells_ ? cellSide_ : height_);
    for (const platform::Vertex& v : batch.vertices) {
      // Both ends are allowed, since vertices lie on pixel edges: x = 320 is the right edge of a
      // window 320 wide.
      ASSERT_TRUE(v.x >= 0 && v.x <= w && v.y >= 0 && v.y <= h) << "vertex (" << v.x << ", " << v.y << ")";
      ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << "texture (" << v.u << ", " << v.v << ")";
    }
    if (batch.texture != nullptr) {
      // The cell texture may not be read while it is being drawn into.
      EXPECT_TRUE(batch.texture == &fontTexture_ || batch.texture == &maskTexture_ ||
                  (batch.texture == &cellTexture_ && !intoCells_));
    }
    triangles += batch.indices.size() / 3;
  }

  int clears = 0;
  int masksMade = 0;
  int batches = 0;
  int windowBatches = 0;
  int cellBatches = 0;
  size_t triangles = 0;

 private:
  int width_;
  int height_;
  bool cells_;
  int cellSide_ = 0;
  bool intoCells_ = false;
  std::optional<platform::PixelBox> scissor_;
  // Only the addresses of these three matter, as distinct texture handles.
  char fontTexture_ = 0;
  char cellTexture_ = 0;
  char maskTexture_ = 0;
};
