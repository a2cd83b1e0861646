// Ending the program where the frame loop cannot: the display is gone, or it holds up a close request.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Ends the process now, from any thread: what the program keeps at such an end (OnForcedEnd) is kept, why
// is told on stderr in one line ("tessaly: " and why), and the process exits with status without running
// anything more of a normal end (no destructor or exit handler, which could wait on a display that is
// gone). A keeping that has not returned after a second is given up: the process ends all the same. A second
// call while one is under way waits on another thread for it to end the process, and on its own thread (the
// keeping failed the same way) exits at once.
[[noreturn]] void EndForced(const std::string& why, int status);

// Marks, while it lives, the thread that runs the frame loop as waiting on the display (nested marks count as
// the outermost). The frame loop's own code runs unmarked, so that a forced end finds it at rest.
class TDisplayWait {
 public:
  TDisplayWait();
  ~TDisplayWait();
  TDisplayWait(const TDisplayWait&) = delete;
  TDisplayWait& operator=(const TDisplayWait&) = delete;
};

// How long the frame loop's thread has been waiting on the display, in nanoseconds; 0 when it is not.
int64_t DisplayWaitNs();

}  // namespace platform
