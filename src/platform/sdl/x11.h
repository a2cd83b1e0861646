// What the SDL window system asks of libX11 itself: how errors of the X connection end the game or not, and
// the window's place where no window manager gives it one.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Why the game ends when the connection to its display, named by the environment variable, is gone.
std::string DisplayGone(const char* variable);

// Takes over Xlib's handlers of the errors of every X connection, whose own ones print and call exit (and
// exit's destructors would then wait on the display for ever). The connection gone ends the game as a lost
// display does. A request the X server refuses is told on stderr once and the game goes on, unless it was
// about the game's window and says that the window no longer exists: the game then ends the same way, as
// nothing is left to show it or to close it with. SDL's own temporary handlers (around its probes) stay
// SDL's: it puts these back when it is done. libX11 is SDL's own, reached as SDL reaches it.
void HandleXErrors();

// The window whose loss ends the game (see HandleXErrors); null while none is open or it is being closed.
void WatchXWindow(SDL_Window* window);

// Where no window manager runs on the X server (a bare server, a kiosk), nothing acts on SDL's requests to
// turn the window into a fullscreen one or back: the window keeps its place and size while SDL holds the
// ones it asked for, and frames drawn for those do not fit the window. Gives the X window the place SDL holds
// and this size (the screen's, or the window's own when it leaves fullscreen); nothing where a window manager
// runs or the window is not on X11.
void FitUnmanagedXWindow(SDL_Window* window, int width, int height);

}  // namespace platform
