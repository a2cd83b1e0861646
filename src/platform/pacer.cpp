// Frame pacing arithmetic.
#include "platform/pacer.h"

namespace platform {

int FramePacer::FrameMs(int64_t frame) {
  // Spread the 40 extra milliseconds evenly over the 60 frames of a second: frames 1, 2, 4, 5, 7, 8, ...
  // (two of every three) get 17 ms, the others 16 ms.
  return (frame % 3) == 0 ? 16 : 17;
}

void FramePacer::Start(int64_t nowNs) {
  started_ = true;
  frame_ = 0;
  target_ = nowNs + int64_t{FrameMs(frame_)} * 1'000'000;
}

void FramePacer::Advance(int64_t nowNs) {
  if (!started_) {
    Start(nowNs);
    return;
  }
  if (nowNs > target_) target_ = nowNs;  // late: the timeline restarts from now
  ++frame_;
  target_ += int64_t{FrameMs(frame_)} * 1'000'000;
}

}  // namespace platform
