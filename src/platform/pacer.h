// The frame pacing timeline of Flip(-1): 60 frames in exactly 1000 ms, and no catching up after a late frame.
#pragma once

#include <cstdint>

namespace platform {

class FramePacer {
 public:
  // Starts the timeline: the first frame is due one frame after now.
  void Start(int64_t nowNs);
  // The time the current frame is due.
  int64_t Target() const { return target_; }
  // Moves to the next frame after one was shown at nowNs. A frame shown late makes now the new base.
  void Advance(int64_t nowNs);
  // The length of frame number `frame` in milliseconds: 16, plus 1 on 40 of every 60 frames.
  static int FrameMs(int64_t frame);
  bool Started() const { return started_; }

 private:
  bool started_ = false;
  int64_t target_ = 0;
  int64_t frame_ = 0;
};

// When the last frame shown by Flip(-1) was due on the pacing timeline, when its drawing was done (the
// renderer had finished), when the pacing sleep returned (readyNs when there was none) and when presenting
// it returned, all on the window system's clock. For benchmarks.
struct FrameTimes {
  int64_t dueNs = 0;
  int64_t readyNs = 0;
  int64_t wokeNs = 0;
  int64_t shownNs = 0;
};
const FrameTimes& LastFrameTimes();

}  // namespace platform
