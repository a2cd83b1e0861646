// The monotonic system clock.
#include <cerrno>
#include <ctime>

#include "platform/backend.h"

namespace platform {
namespace {

class SystemClock final : public Clock {
 public:
  explicit SystemClock(const SleepCalls& calls) : calls_(calls) {}

  int64_t NowNs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
  }

  void SleepUntilNs(int64_t t) override {
    const timespec deadline = Timespec(t);
    // An absolute deadline: an interrupted sleep simply resumes towards the same moment, until it has come.
    int failed = calls_.untilDeadline(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    while (failed == EINTR && NowNs() < t)
      failed = calls_.untilDeadline(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    if (failed == 0 || failed == EINTR) return;
    // The deadline was refused (a clock library preloaded into the game can turn it into one the system does
    // not take): what is left of the time is slept once, as a plain sleep, rather than asked again at once.
    const int64_t left = t - NowNs();
    if (left <= 0) return;
    const timespec pause = Timespec(left);
    calls_.forDuration(&pause, nullptr);
  }

 private:
  static timespec Timespec(int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return ts;
  }

  const SleepCalls calls_;
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return MakeSystemClock(SleepCalls{}); }

std::unique_ptr<Clock> MakeSystemClock(const SleepCalls& calls) {
  return std::make_unique<SystemClock>(calls);
}

}  // namespace platform
