// Trying again, for a while.
#include "platform/retry.h"

#include <algorithm>

namespace platform {
namespace {

// Retries a callable against a deadline on the given clock, with pauses of 10, 20, 40, 80, 160 and
// then 200 ms.
constexpr int64_t kFirstPauseNs = 10'000'000;
constexpr int64_t kLongestPauseNs = 200'000'000;

}  // namespace

bool TryFor(Clock& clock, int64_t patienceNs, const std::function<bool()>& attempt) {
  const int64_t giveUp = clock.NowNs() + patienceNs;
  int64_t pause = kFirstPauseNs;
  while (!attempt()) {
    const int64_t now = clock.NowNs();
    if (now >= giveUp) return false;
    // Capping the sleep at giveUp puts the last try at the deadline, not after it.
    clock.SleepUntilNs(std::min(now + pause, giveUp));
    pause = std::min(pause * 2, kLongestPauseNs);
  }
  return true;
}

}  // namespace platform
