// The event translation: SDL's events as the game's TEvents.
#include "platform/sdl/events.h"

#include <SDL.h>

#include <optional>

namespace platform {
namespace {

// The game's key codes are SDL's key symbols.
static_assert(KEY_BACKSPACE == SDLK_BACKSPACE && KEY_RETURN == SDLK_RETURN && KEY_ESCAPE == SDLK_ESCAPE &&
              KEY_SPACE == SDLK_SPACE && KEY_DELETE == SDLK_DELETE);
static_assert(KEY_C == SDLK_c && KEY_P == SDLK_p && KEY_V == SDLK_v);
static_assert(KEY_M == SDLK_m && KEY_PLUS == SDLK_PLUS && KEY_EQUALS == SDLK_EQUALS &&
              KEY_MINUS == SDLK_MINUS && KEY_KEYPAD_MINUS == SDLK_KP_MINUS &&
              KEY_KEYPAD_PLUS == SDLK_KP_PLUS);
static_assert(KEY_RIGHT == SDLK_RIGHT && KEY_LEFT == SDLK_LEFT && KEY_DOWN == SDLK_DOWN && KEY_UP == SDLK_UP);

// Button numbers as the game uses them: 1 left, 2 right, 3 any other.
int32_t ButtonNumber(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return MOUSE_LEFT;
  if (sdlButton == SDL_BUTTON_RIGHT) return MOUSE_RIGHT;
  return MOUSE_OTHER;
}

// Modifier keys as the game's bits.
int32_t Modifiers(uint16_t sdlMods) {
  int32_t mods = 0;
  if ((sdlMods & KMOD_SHIFT) != 0) mods |= MOD_SHIFT;
  if ((sdlMods & KMOD_CTRL) != 0) mods |= MOD_CONTROL;
  if ((sdlMods & KMOD_ALT) != 0) mods |= MOD_ALT;
  if ((sdlMods & KMOD_GUI) != 0) mods |= MOD_SYSTEM;
  return mods;
}

// The drawable's size of the window an event names, in device pixels.
TEvent WindowSizeEvent(const SDL_WindowEvent& e) {
  int width = e.data1;
  int height = e.data2;
  if (SDL_Window* const window = SDL_GetWindowFromID(e.windowID))
    SDL_GL_GetDrawableSize(window, &width, &height);
  return MakeEvent(EVENT_WINDOWSIZE, 0, width, height);
}

}  // namespace

// The game's view of an SDL event; nothing for events the game has no use for.
std::optional<TEvent> SdlEvents::Translate(const SDL_Event& e) const {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return MakeEvent(e.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP,
                       ButtonNumber(e.button.button), PointerX(e.button.x), PointerY(e.button.y));
    case SDL_MOUSEMOTION:
      return MakeEvent(EVENT_MOUSEMOVE, 0, PointerX(e.motion.x), PointerY(e.motion.y));
    case SDL_MOUSEWHEEL: {
      // Positive data scrolls away from the user, whatever the system's "natural" setting.
      const int32_t steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      return MakeEvent(EVENT_MOUSEWHEEL, steps, PointerX(x), PointerY(y));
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
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return MakeEvent(EVENT_APPTERMINATE, 0, 0, 0);
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return MakeEvent(EVENT_FOCUSLOST, 0, 0, 0);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return WindowSizeEvent(e.window);
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

void SdlEvents::SetPointerScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  scaleX_ = windowWidth > 0 && drawableWidth > 0 ? static_cast<double>(drawableWidth) / windowWidth : 1.0;
  scaleY_ = windowHeight > 0 && drawableHeight > 0 ? static_cast<double>(drawableHeight) / windowHeight : 1.0;
}

// Whether the window system may have thrown away what the window showed.
bool ContentsLost(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

std::optional<TEvent> SdlEvents::Next() {
  // Reading the window system's connection costs system calls, and a frame asks for input a dozen times
  // within a fraction of a millisecond: it is read at most once a millisecond, and what SDL has queued
  // meanwhile is delivered at every call.
  const uint64_t now = SDL_GetTicks64();
  if (now != lastPump_) {
    SDL_PumpEvents();
    lastPump_ = now;
    if (read_) read_();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (contentsLost_ && ContentsLost(e)) contentsLost_();
    if (windowChanged_ && e.type == SDL_WINDOWEVENT) windowChanged_(e.window.event);
    if (auto event = Translate(e)) return event;
  }
  return std::nullopt;
}

}  // namespace platform
