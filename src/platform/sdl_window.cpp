// The SDL2 window system: a window, SDL_Renderer on its OpenGL driver, SDL's event queue.
#include "platform/backend.h"

namespace platform {

std::unique_ptr<WindowSystem> MakeSdlWindowSystem() { return nullptr; }

}  // namespace platform
