// Frame pacing of Flip(-1): the timeline (60 frames in exactly 1000 ms, no catching up after a late frame),
// and showing each frame so that presenting ends when the frame is due.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform {

// The timeline alone.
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

// The whole pacing policy: the timeline, waking early by what presenting has taken lately, and the first
// frame shown at once.
class FramePacing {
 public:
  // A new window: the timeline starts again with its first frame (the last frame's times stay).
  void Restart();
  // Shows a finished frame on `renderer` when it is due on `clock`.
  void ShowPaced(Clock& clock, Renderer& renderer);
  const FrameTimes& Last() const { return last_; }

 private:
  FramePacer timeline_;
  int64_t presentNs_ = 0;  // how long presenting a frame takes, a moving average
  FrameTimes last_;
};

}  // namespace platform
