// The SDL2 window system: a window, SDL_Renderer on its OpenGL driver, SDL's event queue.
#include "platform/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/renderer.h"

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

// Why there is no display, in the user's terms.
std::string NoDisplayReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool named = (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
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

// The game's key codes are SDL's key symbols.
static_assert(KEY_BACKSPACE == SDLK_BACKSPACE && KEY_RETURN == SDLK_RETURN && KEY_ESCAPE == SDLK_ESCAPE &&
              KEY_SPACE == SDLK_SPACE && KEY_DELETE == SDLK_DELETE);
static_assert(KEY_RIGHT == SDLK_RIGHT && KEY_LEFT == SDLK_LEFT && KEY_DOWN == SDLK_DOWN && KEY_UP == SDLK_UP);

// Button numbers as the game uses them: 1 left, 2 right, 3 any other.
int32_t ButtonNumber(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return MOUSE_LEFT;
  if (sdlButton == SDL_BUTTON_RIGHT) return MOUSE_RIGHT;
  return MOUSE_OTHER;
}

// Modifier keys as bits: 1 shift, 2 control, 4 alt, 8 the system key.
int32_t Modifiers(uint16_t sdlMods) {
  int32_t mods = 0;
  if ((sdlMods & KMOD_SHIFT) != 0) mods |= 1;
  if ((sdlMods & KMOD_CTRL) != 0) mods |= 2;
  if ((sdlMods & KMOD_ALT) != 0) mods |= 4;
  if ((sdlMods & KMOD_GUI) != 0) mods |= 8;
  return mods;
}

TEvent MakeEvent(int32_t id, int32_t data, int32_t x, int32_t y) {
  TEvent event;
  event.id = id;
  event.data = data;
  event.x = x;
  event.y = y;
  return event;
}

// The game's view of an SDL event; nothing for events the game has no use for.
std::optional<TEvent> Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return MakeEvent(e.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP,
                       ButtonNumber(e.button.button), e.button.x, e.button.y);
    case SDL_MOUSEMOTION:
      return MakeEvent(EVENT_MOUSEMOVE, 0, e.motion.x, e.motion.y);
    case SDL_MOUSEWHEEL: {
      // Positive data scrolls away from the user, whatever the system's "natural" setting.
      const int32_t steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      return MakeEvent(EVENT_MOUSEWHEEL, steps, x, y);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeats are marked: the platform keeps those of the arrow keys only.
      TEvent event = MakeEvent(e.type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP, e.key.keysym.sym, 0, 0);
      event.mods = Modifiers(e.key.keysym.mod);
      event.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
      return event;
    }
    case SDL_QUIT:
      return MakeEvent(EVENT_APPTERMINATE, 0, 0, 0);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return MakeEvent(EVENT_APPTERMINATE, 0, 0, 0);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

class SdlEvents final : public EventSource {
 public:
  std::optional<TEvent> Next() override {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      if (auto event = Translate(e)) return event;
    }
    return std::nullopt;
  }
};

class SdlWindowSystem;
// The open SDL window, for reading pixels back in tests. There is at most one.
SdlWindowSystem* openWindow = nullptr;

class SdlWindowSystem final : public WindowSystem {
 public:
  explicit SdlWindowSystem(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}
  ~SdlWindowSystem() override { Close(); }
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

  bool Connect(std::string& error) override {
    if (video_) return true;
    auto video = std::make_unique<VideoSubsystem>();
    if (!video->Started()) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string driver = name != nullptr ? name : "";
    if (IsStandInDisplay(driver) && !RequestedDriver(driver)) {
      error = NoDisplayReason();
      return false;
    }
    video_ = std::move(video);
    return true;
  }

  bool Open(const std::string& title, int width, int height, std::string& error) override {
    renderer_.reset();
    window_.reset();
    if (openWindow == this) openWindow = nullptr;
    if (!Connect(error)) return false;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // Flip paces the frames itself
    WindowHandle window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN));
    if (!window) {
      error = std::string("cannot create the window: ") + SDL_GetError();
      return false;
    }
    auto renderer = MakeGlRenderer(window.get(), width, height, error);
    if (!renderer) return false;
    // Members are released in reverse order of taking them: renderer, then window, then SDL video.
    window_ = std::move(window);
    renderer_ = std::move(renderer);
    openWindow = this;
    return true;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_.get(), title.c_str());
  }

  void Close() override {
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

  SdlRenderer* OpenRenderer() const { return renderer_.get(); }

 private:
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

std::vector<Pixel> ReadPixelsForTesting(const ClipRect& area) {
  SdlRenderer* const renderer = openWindow != nullptr ? openWindow->OpenRenderer() : nullptr;
  if (renderer == nullptr || area.w <= 0 || area.h <= 0) return {};
  renderer->Flush();
  std::vector<uint32_t> argb(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
  const SDL_Rect rect{area.x, area.y, area.w, area.h};
  if (SDL_RenderReadPixels(renderer->Handle(), &rect, SDL_PIXELFORMAT_ARGB8888, argb.data(), area.w * 4) !=
      0) {
    return {};
  }
  std::vector<Pixel> pixels;
  pixels.reserve(argb.size());
  for (const uint32_t p : argb) {
    pixels.push_back(Pixel{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF)});
  }
  return pixels;
}

void SetRenderShortcutsForTesting(bool on) {
  if (SdlRenderer* const renderer = openWindow != nullptr ? openWindow->OpenRenderer() : nullptr) {
    renderer->SetReuse(on);
  }
}

std::string PresentPathForTesting() {
  SdlRenderer* const renderer = openWindow != nullptr ? openWindow->OpenRenderer() : nullptr;
  return renderer != nullptr ? renderer->Path().Name() : "";
}

Pixel ReadPixelForTesting(int x, int y) {
  const auto pixels = ReadPixelsForTesting(ClipRect{x, y, 1, 1});
  return pixels.empty() ? Pixel{} : pixels.front();
}

}  // namespace platform
