// Cost of the real renderer's recording, with no display: single drawing calls, a glass cell, a whole board.
//
// The calls go through the platform API into the same frame record the OpenGL renderer uses; a replay
// target that draws nothing stands in for the display, so only the recording (clipping, hashing, damage) is
// measured. The performance budget prints these beside its table.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "platform/backend.h"
#include "platform/frame/frame_record.h"
#include "platform/frame/replay_target.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "platform/testing/reset.h"
#include "play/grid.h"
#include "settings/settings.h"

namespace {

constexpr int kWidth = 325;
constexpr int kHeight = 500;
// Calls recorded before the frame is cleared again, so that the record stays the size of a real frame.
constexpr int kCallsPerFrame = 20000;

class NoDisplay final : public platform::ReplayTarget {
 public:
  void* FontTexture(const TImageFont& /*font*/) override { return nullptr; }
  void* MakeCellTexture(int /*side*/) override { return nullptr; }
  void* MakeMaskTexture(int /*side*/, const std::vector<uint8_t>& /*coverage*/) override { return nullptr; }
  void DrawInto(void* /*texture*/) override {}
  void Scissor(const platform::PixelBox* /*area*/) override {}
  void ClearWindow(uint8_t /*r*/, uint8_t /*g*/, uint8_t /*b*/) override {}
  void Draw(const platform::Batch& /*batch*/) override {}
};

// The real renderer's recording half, with damage tracked as on a display that keeps its frames; groups
// are kept from frame to frame as there, or with `keepGroups` off, never (every call recorded).
class RecordOnlyRenderer final : public platform::Renderer {
 public:
  explicit RecordOnlyRenderer(bool keepGroups) : keepGroups_(keepGroups) {}
  void Clear(uint8_t r, uint8_t g, uint8_t b) override { record_.Clear(r, g, b); }
  void FillRect(float x, float y, float w, float h, const platform::DrawState& state) override {
    record_.FillRect(x, y, w, h, state);
  }
  void FillOval(float x, float y, float w, float h, const platform::DrawState& state) override {
    record_.FillOval(x, y, w, h, state);
  }
  void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx, float sy,
                  const platform::DrawState& state) override {
    record_.DrawGlyphs(font, text, x, y, sx, sy, state);
  }
  bool RepeatGroup(size_t slot, uint64_t key) override {
    return record_.RepeatGroup(slot, keepGroups_ ? key : 0);
  }
  void EndGroup() override { record_.EndGroup(); }
  void Finish() override {}
  void Present() override {}
  std::string Name() const override { return "record only"; }

 private:
  bool keepGroups_;
  NoDisplay target_;
  platform::FrameRecord record_{target_, kWidth, kHeight, true};
};

class RecordOnlySystem final : public platform::WindowSystem {
 public:
  explicit RecordOnlySystem(bool keepGroups) : renderer_(keepGroups) {}
  bool Open(const std::string& /*title*/, int /*w*/, int /*h*/, std::string& /*error*/) override {
    return true;
  }
  void SetTitle(const std::string& /*title*/) override {}
  void Close() override {}
  platform::Renderer& GetRenderer() override { return renderer_; }
  platform::EventSource& GetEvents() override { return events_; }
  platform::Clock& GetClock() override { return clock_; }
  void EndProgram() override {}

 private:
  RecordOnlyRenderer renderer_;
  platform::ScriptedEvents events_;
  platform::ManualClock clock_;
};

// Opens the record-only window with the default drawing state and the game's display settings.
class RecordingScope {
 public:
  explicit RecordingScope(bool keepGroups = true) : glass_(pzSettings::Glass), fade_(pzSettings::FadeTime) {
    platform::ResetForTesting();
    platform::UseWindowSystem(std::make_unique<RecordOnlySystem>(keepGroups));
    Graphics(kWidth, kHeight);
    pzSettings::Glass = 1;
    pzSettings::FadeTime = 20.0f;
    Cls();
  }
  ~RecordingScope() {
    EndGraphics();
    pzSettings::Glass = glass_;
    pzSettings::FadeTime = fade_;
  }
  RecordingScope(const RecordingScope&) = delete;
  RecordingScope& operator=(const RecordingScope&) = delete;

 private:
  int glass_;
  float fade_;
};

// Runs `call` once an iteration, starting a new frame every kCallsPerFrame calls.
template <typename Call>
void PerCall(benchmark::State& state, Call call) {
  int calls = 0;
  for (auto _ : state) {
    call(calls);
    if (++calls == kCallsPerFrame) {
      Cls();
      calls = 0;
    }
  }
}

// One rectangle inside a cell's clip, as the board's cells are drawn.
void BM_RecordDrawRect(benchmark::State& state) {
  const RecordingScope scope;
  SetColor(255, 165, 0);
  PerCall(state, [](int i) { DrawRect(static_cast<float>(10 + i % 100 * 3), 135.0f, 1.0f, 1.0f); });
}
BENCHMARK(BM_RecordDrawRect);

// One ellipse cut by a cell's clip, as the glass highlight is.
void BM_RecordDrawOval(benchmark::State& state) {
  const RecordingScope scope;
  SetColor(255, 255, 255);
  SetAlpha(0.4f);
  PerCall(state, [](int i) {
    const int x = 10 + i % 50 * 6;
    SetViewport(x + 1, 136, 4, 4);
    DrawOval(static_cast<float>(x) - 2.0f, 132.0f, 10.0f, 6.0f);
  });
}
BENCHMARK(BM_RecordDrawOval);

// One glass cell of a 50 x 50 board: its clip, its rectangle, the highlight's colour and ellipse.
void BM_RecordGlassRenderBlock(benchmark::State& state) {
  const RecordingScope scope;
  PerCall(state, [](int i) {
    SetAlpha(1.0f);
    SetColor(191, 191, 191);
    pzGrid::RenderBlock(static_cast<float>(10 + i % 50 * 6), static_cast<float>(135 + i / 50 % 50 * 6), 6.0f,
                        6.0f);
  });
}
BENCHMARK(BM_RecordGlassRenderBlock);

// A whole frame of a 100 x 100 game's board, glass on: a third of the cells filled; with `fading`, every
// cell fading instead (two cells and a flash each). With `kept`, columns that did not change are kept from
// the frame before, as on the display; without, every cell is drawn anew.
void RecordBoard(benchmark::State& state, bool fading, bool kept) {
  const RecordingScope scope(kept);
  pzGrid board;
  board.Init(100, 100);
  for (int32_t x = 0; x < 100; ++x) {
    for (int32_t y = 0; y < 100; ++y) {
      if ((x * 7 + y * 3) % 3 == 0) board.FillGrid(x, y, 1);
    }
  }
  for (auto _ : state) {
    if (fading && board.GetGrid(0, 0) >= -1) board.EraseRect(0, 0, 100, 100);
    Cls();
    board.Render(10, 135, 305, 305, nullptr, 0, 0);
  }
}
void BM_RecordBoard100(benchmark::State& state) { RecordBoard(state, false, false); }
void BM_RecordBoard100Kept(benchmark::State& state) { RecordBoard(state, false, true); }
void BM_RecordBoard100EveryCellFading(benchmark::State& state) { RecordBoard(state, true, true); }
BENCHMARK(BM_RecordBoard100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordBoard100Kept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordBoard100EveryCellFading)->Unit(benchmark::kMicrosecond);

}  // namespace
