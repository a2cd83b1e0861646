// The SDL2 window system: SDL's video, a window, and SDL_Renderer on its OpenGL driver.
#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop_scale.h"
#include "platform/forced_end.h"
#include "platform/retry.h"
#include "platform/sdl/events.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/x11.h"

namespace platform {
namespace {

// Holds SDL's video subsystem initialised for as long as it lives.
class VideoSubsystem {
 public:
  VideoSubsystem() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~VideoSubsystem() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
  bool Started() const { return started_; }

 private:
  const bool started_;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

// The renderers we draw with. OpenGL first; OpenGL ES 2 only when desktop GL cannot be had. SDL falls back
// silently from a hinted driver (down to the software renderer, which gets blending wrong), so the driver
// it actually chose is read back and anything else is refused.
constexpr const char* kDrivers[] = {"opengl", "opengles2"};

// SDL falls back to these when no display answers; they show nothing, so they are used only on request.
bool IsStandInDisplay(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether SDL_VIDEODRIVER names this driver (it may list several, separated by commas).
bool RequestedDriver(const std::string& driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint == nullptr) return false;
  const std::string list = std::string(",") + hint + ",";
  return list.find("," + driver + ",") != std::string::npos;
}

// Whether SDL, started, chose a driver that shows nothing although none was asked for.
bool UnrequestedStandIn() {
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string driver = name != nullptr ? name : "";
  return IsStandInDisplay(driver) && !RequestedDriver(driver);
}

// Whether DISPLAY or WAYLAND_DISPLAY names a display.
bool DisplayNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// How long a named display that does not answer is tried again: long enough to outlast a busy moment of
// the X server, short enough that a display that is gone is reported well within three seconds.
constexpr int64_t kDisplayPatienceNs = 1'500'000'000;

// Why there is no display, in the user's terms.
std::string NoDisplayReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool named = DisplayNamed();
  if (!named) return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  std::string which;
  if (x11 != nullptr && *x11 != 0) which += std::string("DISPLAY=") + x11;
  if (wayland != nullptr && *wayland != 0)
    which += std::string(which.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
  return "there is no display to open the window on (" + which + " does not answer)";
}

bool IsAcceptedDriver(const std::string& name) { return name == "opengl" || name == "opengles2"; }

// Makes an OpenGL renderer for the window; null and the reason in error when there is none.
std::unique_ptr<SdlRenderer> MakeGlRenderer(SDL_Window* window, int width, int height, std::string& error) {
  std::string reasons;
  for (const char* driver : kDrivers) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // naming a driver turns SDL's batching off otherwise
    SdlRendererHandle handle(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!handle) {
      reasons += std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
      continue;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(handle.get(), &info) != 0) {
      reasons += std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
      continue;
    }
    const std::string name = info.name != nullptr ? info.name : "";
    if (IsAcceptedDriver(name)) return std::make_unique<SdlRenderer>(std::move(handle), name, width, height);
    reasons +=
        std::string(reasons.empty() ? "" : "; ") + driver + ": SDL offered the \"" + name + "\" renderer";
  }
  error = "no OpenGL renderer (" + reasons + ")";
  return nullptr;
}

// The X resources of the display SDL is connected to, as the X server keeps them (empty when there are none,
// or SDL is not on X11). libX11 is SDL's own on X11 and is reached the way SDL reaches it, so the game
// links nothing more.
std::string X11Resources() {
  const char* const driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11") return {};
  void* const x11 = SDL_LoadObject("libX11.so.6");
  if (x11 == nullptr) return {};
  using OpenDisplay = void* (*)(const char*);
  using ResourceString = char* (*)(void*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
  const auto resources = reinterpret_cast<ResourceString>(SDL_LoadFunction(x11, "XResourceManagerString"));
  const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
  std::string text;
  if (open != nullptr && resources != nullptr && close != nullptr) {
    if (void* const display = open(nullptr)) {
      if (const char* const found = resources(display)) text = found;
      close(display);
    }
  }
  SDL_UnloadObject(x11);
  return text;
}

// On Wayland, whether the connection to the compositor has failed: asked after SDL has read from it, which
// then only stops reading. None where the window is not on Wayland.
std::function<bool()> WaylandGone(SDL_Window* window) {
  const char* const driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "wayland") return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  void* const wayland = SDL_LoadObject("libwayland-client.so.0");
  if (wayland == nullptr) return nullptr;
  using GetError = int (*)(void*);
  const auto error = reinterpret_cast<GetError>(SDL_LoadFunction(wayland, "wl_display_get_error"));
  if (error == nullptr) return nullptr;
  void* const display = info.info.wl.display;
  return [error, display] { return error(display) != 0; };
}

// SDL's window flags for Graphics() flags. The drawable may have more pixels than the window wherever the
// window system scales windows itself.
uint32_t WindowFlags(int flags) {
  uint32_t sdl = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if ((flags & GRAPHICS_RESIZABLE) != 0) sdl |= SDL_WINDOW_RESIZABLE;
  if ((flags & GRAPHICS_MAXIMISED) != 0) sdl |= SDL_WINDOW_MAXIMIZED;
  if ((flags & GRAPHICS_FULLSCREEN) != 0) sdl |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return sdl;
}

// A window size, in the window system's units.
struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class SdlWindowSystem;
// The open SDL window. There is at most one.
SdlWindowSystem* openWindow = nullptr;

// Set once the program's exit has begun. A window still open then was not closed by the game: a library ended
// the program under it (Xlib's own handlers do, from inside a request), and a call into the display could
// wait for ever.
std::atomic<bool> exitBegun{false};
// Marks the exit's beginning, from a handler that runs before the platform's own state is destroyed (it is
// registered after that state was made).
void WatchForExit() {
  static const bool watching = std::atexit([] { exitBegun = true; }) == 0;
  (void)watching;
}

class SdlWindowSystem final : public WindowSystem {
 public:
  explicit SdlWindowSystem(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}
  ~SdlWindowSystem() override {
    if (exitBegun && window_) {
      // Left as they are, reachable, for the process's end to take.
      static Abandoned* const abandoned =
          new Abandoned{std::move(renderer_), std::move(window_), std::move(video_)};
      (void)abandoned;
      return;
    }
    Close();
  }
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

  bool Connect(std::string& error) override {
    if (video_) return true;
    // Opening a connection to a busy X server fails now and then, and SDL then falls back to a stand-in: a
    // display that is named is tried again for a while before it is said not to answer.
    std::unique_ptr<VideoSubsystem> video;
    const auto settled = [&] {
      video.reset();
      video = std::make_unique<VideoSubsystem>();
      return !video->Started() || !UnrequestedStandIn();
    };
    TryFor(*clock_, DisplayNamed() ? kDisplayPatienceNs : 0, settled);
    if (!video->Started()) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    if (UnrequestedStandIn()) {
      error = NoDisplayReason();
      return false;
    }
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string(driver) == "x11") HandleXErrors();
    video_ = std::move(video);
    return true;
  }

  bool Open(const std::string& title, int width, int height, std::string& error) override {
    renderer_.reset();
    window_.reset();
    if (openWindow == this) openWindow = nullptr;
    if (!Connect(error)) return false;
    WatchForExit();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // Flip paces the frames itself
    // Drawing is flat, so no depth buffer: with one (SDL asks for it by default), a software rasteriser
    // spends more on every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    WindowHandle window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                         height, WindowFlags(flags_)));
    if (!window) {
      error = std::string("cannot create the window: ") + SDL_GetError();
      return false;
    }
    if ((flags_ & GRAPHICS_FULLSCREEN) != 0) {
      WindowSize screen;
      SDL_GetWindowSize(window.get(), &screen.width, &screen.height);
      FitUnmanagedXWindow(window.get(), screen.width, screen.height);
    }
    int drawableWidth = width;
    int drawableHeight = height;
    SDL_GL_GetDrawableSize(window.get(), &drawableWidth, &drawableHeight);
    auto renderer = MakeGlRenderer(window.get(), drawableWidth, drawableHeight, error);
    if (!renderer) return false;
    // Members are released in reverse order of taking them: renderer, then window, then SDL video.
    window_ = std::move(window);
    renderer_ = std::move(renderer);
    restored_ = earlier_ = {width, height};
    events_.OnContentsLost([this] {
      if (renderer_) renderer_->ShowWholeNextFrame();
    });
    events_.OnWindowEvent([this](uint8_t event) { WindowChanged(event); });
    events_.OnRead(nullptr);
    if (auto gone = WaylandGone(window_.get())) {
      events_.OnRead([gone = std::move(gone)] {
        if (gone()) EndForced(DisplayGone("WAYLAND_DISPLAY"), 1);
      });
    }
    FollowPointerScale();
    WatchXWindow(window_.get());
    openWindow = this;
    return true;
  }

  void SetOpenFlags(int flags) override { flags_ = flags; }

  bool DrawableSize(int& width, int& height) override {
    if (!window_) return false;
    SDL_GL_GetDrawableSize(window_.get(), &width, &height);
    return true;
  }

  float WindowScale() override {
    // Where SDL is not on X11 (Wayland), the window system scales windows itself: the drawable shows it.
    if (!video_) return 1.0f;
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11") return 1.0f;
    return DesktopScale(std::getenv("GDK_SCALE"), X11Resources);
  }

  bool UsableArea(int& width, int& height) override {
    if (!video_) return false;
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_.get()), 0) : 0;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) return false;
    width = area.w;
    height = area.h;
    return true;
  }

  void SetMinimumSize(int width, int height) override {
    if (window_) SDL_SetWindowMinimumSize(window_.get(), width, height);
  }

  void SetFullscreen(bool on) override {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Out of fullscreen, SDL keeps the screen's size until the window tells it another.
    WindowSize size = restored_;
    if (on) SDL_GetWindowSize(window_.get(), &size.width, &size.height);
    FitUnmanagedXWindow(window_.get(), size.width, size.height);
  }

  int State() override {
    if (!window_) return 0;
    const uint32_t flags = SDL_GetWindowFlags(window_.get());
    int state = 0;
    if ((flags & SDL_WINDOW_MAXIMIZED) != 0) state |= GRAPHICS_MAXIMISED;
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) state |= GRAPHICS_FULLSCREEN;
    return state;
  }

  bool RestoredSize(int& width, int& height) override {
    if (!window_) return false;
    width = restored_.width;
    height = restored_.height;
    return true;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_.get(), title.c_str());
  }

  void Close() override {
    // What happens to the window from now on is the game's own doing.
    WatchXWindow(nullptr);
    renderer_.reset();
    window_.reset();
    video_.reset();
    if (openWindow == this) openWindow = nullptr;
  }

  Renderer& GetRenderer() override { return *renderer_; }
  EventSource& GetEvents() override { return events_; }
  Clock& GetClock() override { return *clock_; }

  void EndProgram() override {
    Close();
    SDL_Quit();
    std::exit(0);
  }

  bool SetClipboard(const std::string& text) override {
    return window_ && SDL_SetClipboardText(text.c_str()) == 0;
  }

  std::string GetClipboard() override {
    if (!window_) return std::string();
    // SDL hands over a copy that is the caller's to free; without text it is empty.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? std::string(text.get()) : std::string();
  }

  bool PlaysSound() const override { return true; }

  SdlRenderer* OpenRenderer() const { return renderer_.get(); }

 private:
  // The window's size and state changed: the pointer follows the drawable, and the size the window has
  // when it is neither maximised nor fullscreen is kept. The window system may report a maximised size
  // before it reports the window maximised: the size before it is then the one kept.
  void WindowChanged(uint8_t event) {
    if (!window_) return;
    WindowSize now;
    SDL_GetWindowSize(window_.get(), &now.width, &now.height);
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      FollowPointerScale();
      if (State() == 0 && now != restored_) {
        earlier_ = restored_;
        restored_ = now;
      }
    } else if (event == SDL_WINDOWEVENT_MAXIMIZED && restored_ == now) {
      restored_ = earlier_;
    }
  }

  void FollowPointerScale() {
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    SDL_GL_GetDrawableSize(window_.get(), &drawableWidth, &drawableHeight);
    events_.SetPointerScale(width, height, drawableWidth, drawableHeight);
  }

  // What an exit begun under an open window leaves to the process's end.
  struct Abandoned {
    std::unique_ptr<SdlRenderer> renderer;
    WindowHandle window;
    std::unique_ptr<VideoSubsystem> video;
  };

  int flags_ = 0;
  WindowSize restored_;
  WindowSize earlier_;
  std::unique_ptr<Clock> clock_;
  SdlEvents events_;
  std::unique_ptr<VideoSubsystem> video_;
  WindowHandle window_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeSdlWindowSystem() { return MakeSdlWindowSystem(MakeSystemClock()); }

std::unique_ptr<WindowSystem> MakeSdlWindowSystem(std::unique_ptr<Clock> clock) {
  return std::make_unique<SdlWindowSystem>(std::move(clock));
}

SdlRenderer* OpenSdlRenderer() { return openWindow != nullptr ? openWindow->OpenRenderer() : nullptr; }

}  // namespace platform
