// Frame pacing: the timeline's arithmetic and the policy that sleeps and presents on it.
#include "platform/pacer.h"

#include <algorithm>

namespace platform {
namespace {

// The most Flip wakes early to present a frame on time.
constexpr int64_t kMostPresentNs = 2'000'000;

}  // namespace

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

void FramePacing::Restart() {
  timeline_ = FramePacer();
  presentNs_ = 0;
}

void FramePacing::ShowPaced(Clock& clock, Renderer& renderer) {
  const int64_t now = clock.NowNs();
  if (!timeline_.Started()) {
    // The first frame has nothing before it to keep pace with: it is shown at once, and then its frame's
    // time is waited out as usual, so the timeline is the same.
    timeline_.Start(now);
    renderer.Present();
    last_ = {now, now, now, clock.NowNs()};
    clock.SleepUntilNs(timeline_.Target());
    timeline_.Advance(now);
    return;
  }
  const int64_t due = timeline_.Target();
  // Presenting takes time (on X11 the X server copies the frame in): aim its end, not its start, at the
  // due time, by what it has taken lately.
  const int64_t wake = due - presentNs_;
  int64_t woke = now;
  if (now < wake) {
    clock.SleepUntilNs(wake);
    woke = clock.NowNs();
  }
  renderer.Present();
  const int64_t shown = clock.NowNs();
  presentNs_ = std::clamp<int64_t>(presentNs_ + (shown - woke - presentNs_) / 16, 0, kMostPresentNs);
  last_ = {due, now, woke, shown};
  timeline_.Advance(now);
}

}  // namespace platform
