// The three backends behind the platform API: where drawing goes, where events come from, what time is.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

// A clip rectangle in window pixels.
struct ClipRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// Everything a primitive is drawn with, already clamped to what a display can show.
struct DrawState {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  float alpha = 1.0f;  // 0..1
  int blend = ALPHABLEND;
  ClipRect clip;
};

// Receives primitives in window pixels (origin and scale already applied).
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Fills the whole window, ignoring the clip.
  virtual void Clear(uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual void FillRect(float x, float y, float w, float h, const DrawState& state) = 0;
  virtual void FillOval(float x, float y, float w, float h, const DrawState& state) = 0;
  // Draws text with its top-left at (x, y), glyphs scaled by (sx, sy).
  virtual void DrawGlyphs(const TImageFont& font, const std::string& text, float x, float y, float sx,
                          float sy, const DrawState& state) = 0;
  // Groups (see RepeatGroup): draws again the primitives that group `slot` of the frame drew in an earlier
  // frame under this key and returns true, or starts recording them and returns false. A renderer that
  // keeps nothing between frames never repeats.
  virtual bool RepeatGroup(size_t /*slot*/, uint64_t /*key*/) { return false; }
  virtual void EndGroup() {}
  // Hands all queued work to the device and waits until it is done, so that pacing sleeps after it.
  virtual void Finish() = 0;
  // Shows the frame.
  virtual void Present() = 0;
  // The window's drawable now has this size: everything made for the old one is made again (between frames).
  // `dragged`: the frame before was at a new size too (the window is being dragged through sizes), so this
  // frame may be drawn more cheaply than exactly; the first frame at a size that holds is drawn exactly.
  virtual void Resize(int /*width*/, int /*height*/, bool /*dragged*/) {}
  // The driver's name, for messages.
  virtual std::string Name() const = 0;
};

// An event of this id, data and position, with nothing else set.
inline TEvent MakeEvent(int32_t id, int32_t data, int32_t x, int32_t y) {
  TEvent event;
  event.id = id;
  event.data = data;
  event.x = x;
  event.y = y;
  return event;
}

// Yields window events already turned into TEvents, in order.
class EventSource {
 public:
  virtual ~EventSource() = default;
  virtual std::optional<TEvent> Next() = 0;
};

// A monotonic nanosecond timeline.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowNs() = 0;
  // Returns at or after t (at once when t has passed).
  virtual void SleepUntilNs(int64_t t) = 0;
};

// The monotonic system clock, sleeping with an absolute-time nanosleep.
std::unique_ptr<Clock> MakeSystemClock();
// The system calls the system clock sleeps with: clock_nanosleep towards a deadline, and nanosleep for the
// time left when the deadline is refused (a test replaces them to see the clock through their failures).
struct SleepCalls {
  int (*untilDeadline)(clockid_t, int, const timespec*, timespec*) = ::clock_nanosleep;
  int (*forDuration)(const timespec*, timespec*) = ::nanosleep;
};
std::unique_ptr<Clock> MakeSystemClock(const SleepCalls& calls);

// What opens the window: the real SDL backend, or a headless one for tests.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Connects to the display ahead of Open; on failure returns false and sets error.
  virtual bool Connect(std::string& /*error*/) { return true; }
  // The GRAPHICS_* flags the next Open gives its window.
  virtual void SetOpenFlags(int /*flags*/) {}
  // Opens a window (or its stand-in); on failure returns false and sets error.
  virtual bool Open(const std::string& title, int width, int height, std::string& error) = 0;
  // The open window's drawable in device pixels; false when it is the size the window was opened at.
  virtual bool DrawableSize(int& /*width*/, int& /*height*/) { return false; }
  // See WindowScale() and DesktopArea(); a connected display is asked.
  virtual float WindowScale() { return 1.0f; }
  virtual bool UsableArea(int& /*width*/, int& /*height*/) { return false; }
  virtual void SetMinimumSize(int /*width*/, int /*height*/) {}
  virtual void SetFullscreen(bool /*on*/) {}
  // GRAPHICS_MAXIMISED and GRAPHICS_FULLSCREEN as the window is now.
  virtual int State() { return 0; }
  // The window's size the last time it was neither maximised nor fullscreen; false when not known.
  virtual bool RestoredSize(int& /*width*/, int& /*height*/) { return false; }
  virtual void SetTitle(const std::string& title) = 0;
  virtual void Close() = 0;
  virtual Renderer& GetRenderer() = 0;
  virtual EventSource& GetEvents() = 0;
  virtual Clock& GetClock() = 0;
  // What EndProgram does after the window is closed: exit the process, or only record the request.
  virtual void EndProgram() = 0;
  // The clipboard while a window is open: set (false when that failed) and read (empty when it holds no
  // text). A system without one keeps nothing.
  virtual bool SetClipboard(const std::string& /*text*/) { return false; }
  virtual std::string GetClipboard() { return std::string(); }
  // Whether StartSound() opens a sound device beside this window system (the tests' plays none).
  virtual bool PlaysSound() const { return false; }
};

// Chooses the window system that the next Graphics() call opens. Without one, Graphics() uses SDL.
void UseWindowSystem(std::unique_ptr<WindowSystem> system);
// The SDL2 + OpenGL window system.
std::unique_ptr<WindowSystem> MakeSdlWindowSystem();

}  // namespace platform
