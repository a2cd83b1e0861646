// The handlers of X connection errors, and the window's geometry on an X server without a window manager.
#include "platform/sdl/x11.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/forced_end.h"

// Last: X11's macros (None, Status, ...) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The few libX11 functions used here, from SDL's own libX11 (loaded once, and kept, as SDL keeps it).
struct X11Functions {
  XIOErrorHandler (*setIOErrorHandler)(XIOErrorHandler) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*moveResizeWindow)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
};

const X11Functions& X11() {
  static const X11Functions functions = [] {
    X11Functions f;
    void* const x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) return f;
    const auto load = [x11](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(x11, name));
    };
    load(f.setIOErrorHandler, "XSetIOErrorHandler");
    load(f.setErrorHandler, "XSetErrorHandler");
    load(f.getWindowAttributes, "XGetWindowAttributes");
    load(f.moveResizeWindow, "XMoveResizeWindow");
    load(f.sync, "XSync");
    return f;
  }();
  return functions;
}

// The game's X window (0: none), and whether a refused request has been told already.
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> refusalTold{false};

// The display and the X window of an SDL window; false where it is not on X11.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return display != nullptr && xWindow != 0;
}

// The X server is gone (it ended, or the session it served is over). Xlib would exit the process after this,
// and the exit's destructors would wait on the connection that is gone for ever: the game ends from here.
int OnXConnectionLost(Display* /*display*/) { EndForced(DisplayGone("DISPLAY"), 1); }

// A request the X server refused. Called by Xlib while it reads the connection, so it makes no X request.
int OnXRequestRefused(Display* /*display*/, XErrorEvent* error) {
  const unsigned long window = watchedWindow.load();
  if (window != 0 && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    EndForced("the game's window was destroyed by another program; a game in play is kept", 1);
  }
  if (!refusalTold.exchange(true)) {
    std::fprintf(stderr,
                 "tessaly: the display refused a request (X error %d on request %d.%d); the game goes on\n",
                 error->error_code, error->request_code, error->minor_code);
    std::fflush(stderr);
  }
  return 0;
}

}  // namespace

std::string DisplayGone(const char* variable) {
  const char* const name = std::getenv(variable);
  return std::string("the display went away (the connection to ") + variable + "=" +
         (name != nullptr ? name : "") + " ended); a game in play is kept";
}

void HandleXErrors() {
  const X11Functions& x11 = X11();
  if (x11.setIOErrorHandler != nullptr) x11.setIOErrorHandler(OnXConnectionLost);
  if (x11.setErrorHandler != nullptr) x11.setErrorHandler(OnXRequestRefused);
}

void WatchXWindow(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  watchedWindow = XWindowOf(window, display, xWindow) ? xWindow : 0;
}

void FitUnmanagedXWindow(SDL_Window* window, int width, int height) {
  const X11Functions& x11 = X11();
  Display* display = nullptr;
  Window xWindow = 0;
  if (x11.getWindowAttributes == nullptr || x11.moveResizeWindow == nullptr || x11.sync == nullptr ||
      !XWindowOf(window, display, xWindow))
    return;
  XWindowAttributes attributes{};
  XWindowAttributes root{};
  if (x11.getWindowAttributes(display, xWindow, &attributes) == 0 ||
      x11.getWindowAttributes(display, attributes.root, &root) == 0)
    return;
  // A window manager is the one client that takes the root window's substructure: it places the windows.
  if ((root.all_event_masks & SubstructureRedirectMask) != 0) return;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  if (width <= 0 || height <= 0) return;
  if (attributes.x == x && attributes.y == y && attributes.width == width && attributes.height == height)
    return;
  x11.moveResizeWindow(display, xWindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // The window has its new size before GL's next look at it.
  x11.sync(display, False);
}

}  // namespace platform
