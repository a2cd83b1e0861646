// Bringing the platform back to its state at start-up, for tests and benchmarks.
#pragma once

namespace platform {

// Resets all drawing state, input state and hooks, closing any window (tests start from here). Registered
// resources stay.
void ResetForTesting();

}  // namespace platform
