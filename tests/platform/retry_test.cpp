// Trying again for a while, on a manual clock.
#include "platform/retry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/headless.h"

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(TryFor, ASuccessAtOnceIsTheOnlyTry) {
  platform::ManualClock clock;
  int tries = 0;
  EXPECT_TRUE(platform::TryFor(clock, 2000 * kMs, [&] { return ++tries, true; }));
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(clock.NowNs(), 0);
}

TEST(TryFor, WithNoPatienceTriesOnce) {
  platform::ManualClock clock;
  int tries = 0;
  EXPECT_FALSE(platform::TryFor(clock, 0, [&] { return ++tries, false; }));
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(clock.NowNs(), 0);
}

TEST(TryFor, ALaterTrySucceeds) {
  platform::ManualClock clock;
  std::vector<int64_t> at;
  EXPECT_TRUE(platform::TryFor(clock, 2000 * kMs, [&] {
    at.push_back(clock.NowNs());
    return at.size() == 4;
  }));
  // Pauses of 10, 20 and 40 ms.
  EXPECT_EQ(at, (std::vector<int64_t>{0, 10 * kMs, 30 * kMs, 70 * kMs}));
}

TEST(TryFor, GivesUpWhenThePatienceIsSpent) {
  platform::ManualClock clock;
  clock.Advance(5000 * kMs);  // not from zero
  std::vector<int64_t> at;
  EXPECT_FALSE(platform::TryFor(clock, 2000 * kMs, [&] {
    at.push_back(clock.NowNs() - 5000 * kMs);
    return false;
  }));
  // 10, 20, 40, 80, 160 ms, then 200 ms apart; the last try exactly when the patience ends.
  const std::vector<int64_t> expected{0,          10 * kMs,   30 * kMs,   70 * kMs,   150 * kMs,
                                      310 * kMs,  510 * kMs,  710 * kMs,  910 * kMs,  1110 * kMs,
                                      1310 * kMs, 1510 * kMs, 1710 * kMs, 1910 * kMs, 2000 * kMs};
  EXPECT_EQ(at, expected);
  EXPECT_EQ(clock.NowNs(), 7000 * kMs);
}

TEST(TryFor, ASlowTryPastThePatienceIsTheLast) {
  platform::ManualClock clock;
  int tries = 0;
  EXPECT_FALSE(platform::TryFor(clock, 2000 * kMs, [&] {
    ++tries;
    clock.Advance(3000 * kMs);  // one try outlasts the whole patience (an unreachable host, say)
    return false;
  }));
  EXPECT_EQ(tries, 1);
}

// A clock that never moves, and whose sleeps return at once (a clock library preloaded into the game can do
// that): the pauses asked for still spend the patience.
class StoppedClock final : public platform::Clock {
 public:
  int64_t NowNs() override { return 5000 * kMs; }
  void SleepUntilNs(int64_t) override {}
};

TEST(TryFor, GivesUpOnAClockThatDoesNotMove) {
  StoppedClock clock;
  int tries = 0;
  EXPECT_FALSE(platform::TryFor(clock, 2000 * kMs, [&] { return ++tries, false; }));
  EXPECT_EQ(tries, 15);  // as many as where the time passes
}

}  // namespace
