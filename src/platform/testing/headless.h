// A window system without a window, for tests: every primitive is recorded, events come from a script and
// time moves only when the test moves it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/testing/reset.h"

namespace platform {

// One primitive as the renderer received it, with the state in effect.
struct DrawCommand {
  enum class Kind { Clear, Rect, Oval, Text };
  Kind kind = Kind::Rect;
  float x = 0, y = 0, w = 0, h = 0;  // window pixels; for text, w and h are the scale factors
  int r = 0, g = 0, b = 0;           // as drawn (clamped)
  float alpha = 1.0f;                // as drawn (clamped)
  int blend = ALPHABLEND;
  ClipRect clip;
  std::string text;
  int fontSize = 0;
};

class RecordingRenderer final : public Renderer {
 public:
  void Clear(uint8_t r, uint8_t g, uint8_t b) override;
  void FillRect(float x, float y, float w, float h, const DrawState& state) override;
  void FillOval(float x, float y, float w, float h, const DrawState& state) override;
  void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx, float sy,
                  const DrawState& state) override;
  void Finish() override {}
  void Present() override { ++frames_; }
  std::string Name() const override { return "recording"; }

  // Everything drawn since the last Reset().
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  void Reset() { commands_.clear(); }
  // Frames shown so far.
  int64_t Frames() const { return frames_; }
  // Stops recording (for benchmarks that only want the cost of producing primitives).
  void SetRecording(bool on) { recording_ = on; }

 private:
  void Add(DrawCommand command);
  std::vector<DrawCommand> commands_;
  int64_t frames_ = 0;
  bool recording_ = true;
};

class ScriptedEvents final : public EventSource {
 public:
  std::optional<TEvent> Next() override;
  void Push(const TEvent& event) { queue_.push_back(event); }
  bool Empty() const { return queue_.empty(); }

 private:
  std::deque<TEvent> queue_;
};

// Time that moves only by Advance() and by sleeping until a deadline.
class ManualClock final : public Clock {
 public:
  int64_t NowNs() override { return now_; }
  void SleepUntilNs(int64_t t) override {
    if (t > now_) now_ = t;
  }
  void Advance(int64_t ns) { now_ += ns; }

 private:
  int64_t now_ = 0;
};

namespace headless {

// What the headless window system says about its window and desktop, for a test to set and read.
struct Window {
  int flags = 0;  // the GRAPHICS_* flags the window was last opened with
  int state = 0;  // GRAPHICS_MAXIMISED and GRAPHICS_FULLSCREEN as it is now
  int minWidth = 0;
  int minHeight = 0;
  int restoredWidth = 0;
  int restoredHeight = 0;
  float scale = 1.0f;  // WindowScale()
  int areaWidth = 0;   // DesktopArea(); none while 0
  int areaHeight = 0;
};

// Resets the platform and opens a headless window of this size; returns its pieces for the test to use.
void Start(int width = 325, int height = 500);
RecordingRenderer& Recorder();
ScriptedEvents& Events();
ManualClock& Time();

// Queue input the way a user makes it; it is delivered at the next input query.
void MoveMouse(int x, int y);
void PressMouse(int button, int x, int y);
void ReleaseMouse(int button, int x, int y);
// Press and release at (x, y), after moving there.
void Click(int button, int x, int y);
// Press and release of a key, with the modifier keys held (MOD_CONTROL for Ctrl+C).
void PressKey(int key, int32_t mods = 0);
// A key going down, or (repeat) one auto-repeat of a key held down; and a key coming up.
void KeyDown(int key, bool repeat = false, int32_t mods = 0);
void KeyUp(int key, int32_t mods = 0);
void RequestClose();
// The player gave the window this size (of its drawable, in pixels); frames take it at the next Cls.
void ResizeWindow(int width, int height);
Window& WindowSettings();
// The window losing the input focus (another window taking it, or the window minimised or hidden).
void LoseFocus();
void AdvanceMs(int64_t ms);
// Whether EndProgram() was called since Start().
bool ProgramEnded();
// The clipboard, as another program would set it and read it.
void SetClipboard(const std::string& text);
const std::string& Clipboard();

}  // namespace headless
}  // namespace platform
