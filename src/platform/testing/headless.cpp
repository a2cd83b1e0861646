// The headless window system and its recording renderer, scripted events and manual clock.
#include "platform/testing/headless.h"

#include "platform/font.h"

namespace platform {

// Runs the platform with window, drawing, input and time all kept in memory. Start() hands a
// HeadlessWindowSystem to the platform, which owns it, and `current` borrows it so that the
// headless helpers can reach its parts. Primitives flow out into the recorder as DrawCommands
// while recording is on; input flows in, queued by the helpers and taken by Next() in the same
// order. A helper used before any Start() starts a default window first.
void RecordingRenderer::Add(DrawCommand command) {
  if (recording_) commands_.push_back(std::move(command));
}

void RecordingRenderer::Clear(uint8_t r, uint8_t g, uint8_t b) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.r = r;
  c.g = g;
  c.b = b;
  Add(std::move(c));
}

namespace {
DrawCommand Shape(DrawCommand::Kind kind, float x, float y, float w, float h, const DrawState& state) {
  DrawCommand c;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.r = state.r;
  c.g = state.g;
  c.b = state.b;
  c.alpha = state.alpha;
  c.blend = state.blend;
  c.clip = state.clip;
  return c;
}
}  // namespace

void RecordingRenderer::FillRect(float x, float y, float w, float h, const DrawState& state) {
  Add(Shape(DrawCommand::Kind::Rect, x, y, w, h, state));
}

void RecordingRenderer::FillOval(float x, float y, float w, float h, const DrawState& state) {
  Add(Shape(DrawCommand::Kind::Oval, x, y, w, h, state));
}

void RecordingRenderer::DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y,
                                   float sx, float sy, const DrawState& state) {
  if (!recording_) return;  // copying the text would be the only allocation of a frame not recorded
  DrawCommand c = Shape(DrawCommand::Kind::Text, x, y, sx, sy, state);
  c.text = text;
  c.fontSize = font.PixelSize();
  Add(std::move(c));
}

std::optional<TEvent> ScriptedEvents::Next() {
  if (queue_.empty()) return std::nullopt;
  TEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

namespace {

class HeadlessWindowSystem final : public WindowSystem {
 public:
  void SetOpenFlags(int flags) override { window.flags = flags; }
  bool Open(const std::string& /*title*/, int width, int height, std::string& /*error*/) override {
    // Only these two bits become state, and they come from the flags set before opening, so
    // Graphics() calls SetOpenFlags() before Open().
    window.state = window.flags & (GRAPHICS_MAXIMISED | GRAPHICS_FULLSCREEN);
    window.restoredWidth = width;
    window.restoredHeight = height;
    return true;
  }
  void SetTitle(const std::string& /*title*/) override {}
  void Close() override {}
  Renderer& GetRenderer() override { return renderer; }
  EventSource& GetEvents() override { return events; }
  Clock& GetClock() override { return clock; }
  // Only notes the call and returns, so the test goes on running and can ask ProgramEnded().
  void EndProgram() override { ended = true; }
  float WindowScale() override { return window.scale; }
  bool UsableArea(int& width, int& height) override {
    if (window.areaWidth <= 0) return false;
    width = window.areaWidth;
    height = window.areaHeight;
    return true;
  }
  void SetMinimumSize(int width, int height) override {
    window.minWidth = width;
    window.minHeight = height;
  }
  void SetFullscreen(bool on) override {
    // Touches the fullscreen bit alone: a maximised window that goes fullscreen and back is still
    // maximised.
    window.state = on ? window.state | GRAPHICS_FULLSCREEN : window.state & ~GRAPHICS_FULLSCREEN;
  }
  int State() override { return window.state; }
  bool RestoredSize(int& width, int& height) override {
    width = window.restoredWidth;
    height = window.restoredHeight;
    return true;
  }
  bool SetClipboard(const std::string& text) override {
    clipboard = text;
    return true;
  }
  std::string GetClipboard() override { return clipboard; }

  RecordingRenderer renderer;
  ScriptedEvents events;
  ManualClock clock;
  bool ended = false;
  headless::Window window;
  // The clipboard of a machine with no other program on it.
  std::string clipboard;
};

// Borrowed from Platform().system, so it is good only until that system is replaced or reset;
// Start() points it at the new one.
HeadlessWindowSystem* current = nullptr;

HeadlessWindowSystem& Current() {
  if (current == nullptr) headless::Start();
  return *current;
}

}  // namespace

namespace headless {

void Start(int width, int height) {
  // Has to come first: it closes the old window and rebuilds the platform state, which would drop
  // a system installed earlier.
  ResetForTesting();
  auto system = std::make_unique<HeadlessWindowSystem>();
  // Start the clock away from zero, as a real clock would be.
  system->clock.Advance(int64_t{1'000'000} * 1'000'000);
  current = system.get();
  // Must precede Graphics(), which makes an SDL window system when none is set; `system` is null
  // after the move, hence the pointer taken above.
  UseWindowSystem(std::move(system));
  const IncbinData font = EmbeddedFontData();
  RegisterIncbin("ARLRDBD.TTF", font.data, font.size);
  // The result is not looked at: with a width or height of 0 or less the window stays closed and
  // GraphicsError() says why.
  Graphics(width, height, 0, 60, 0);
}

RecordingRenderer& Recorder() { return Current().renderer; }
ScriptedEvents& Events() { return Current().events; }
ManualClock& Time() { return Current().clock; }

void MoveMouse(int x, int y) { Events().Push(MakeEvent(EVENT_MOUSEMOVE, 0, x, y)); }
void PressMouse(int button, int x, int y) { Events().Push(MakeEvent(EVENT_MOUSEDOWN, button, x, y)); }
void ReleaseMouse(int button, int x, int y) { Events().Push(MakeEvent(EVENT_MOUSEUP, button, x, y)); }

void Click(int button, int x, int y) {
  MoveMouse(x, y);
  PressMouse(button, x, y);
  ReleaseMouse(button, x, y);
}

void PressKey(int key, int32_t mods) {
  KeyDown(key, false, mods);
  KeyUp(key, mods);
}

void KeyDown(int key, bool repeat, int32_t mods) {
  TEvent event = MakeEvent(EVENT_KEYDOWN, key, 0, 0);
  event.repeat = repeat;
  event.mods = mods;
  Events().Push(event);
}

void KeyUp(int key, int32_t mods) {
  TEvent event = MakeEvent(EVENT_KEYUP, key, 0, 0);
  event.mods = mods;
  Events().Push(event);
}

void ResizeWindow(int width, int height) {
  // A maximised or fullscreen window keeps its restored size. After Start(325, 500), resizing to
  // 400 x 600 makes that the restored size, but the same call while fullscreen leaves 325 x 500
  // and only queues the event.
  if (Current().window.state == 0) {
    Current().window.restoredWidth = width;
    Current().window.restoredHeight = height;
  }
  Events().Push(MakeEvent(EVENT_WINDOWSIZE, 0, width, height));
}

Window& WindowSettings() { return Current().window; }

void RequestClose() { Events().Push(MakeEvent(EVENT_APPTERMINATE, 0, 0, 0)); }
void LoseFocus() { Events().Push(MakeEvent(EVENT_FOCUSLOST, 0, 0, 0)); }
// Takes effect at once, unlike queued input; 16 ms adds 16,000,000 ns.
void AdvanceMs(int64_t ms) { Time().Advance(ms * 1'000'000); }
bool ProgramEnded() { return Current().ended; }
// Goes straight to the window system, so it works with the window closed too, where
// SetClipboardText() refuses.
void SetClipboard(const std::string& text) { Current().clipboard = text; }
const std::string& Clipboard() { return Current().clipboard; }

}  // namespace headless
}  // namespace platform
