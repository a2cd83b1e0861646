// The SDL2 + OpenGL window system, with a choice of clock, and the renderer of the window it has open.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

class SdlRenderer;

// The SDL2 + OpenGL window system timed by the given clock (benchmarks use this to watch the pacing).
std::unique_ptr<WindowSystem> MakeSdlWindowSystem(std::unique_ptr<Clock> clock);

// The renderer of the open SDL window; null when none is open.
SdlRenderer* OpenSdlRenderer();

}  // namespace platform
