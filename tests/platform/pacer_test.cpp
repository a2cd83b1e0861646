// Frame pacing on a manual clock.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/pacer.h"
#include "platform/platform.h"

namespace {

TEST(Pacing, SixtyFramesTakeExactlyOneSecond) {
  platform::headless::Start();
  const int32_t start = MilliSecs();
  for (int i = 0; i < 60; ++i) Flip(-1);
  EXPECT_EQ(MilliSecs() - start, 1000);
}

TEST(Pacing, LateFrameMovesTheTargetToNow) {
  platform::headless::Start();
  Flip(-1);  // starts the timeline: now 16 ms later
  const int32_t afterFirst = MilliSecs();
  platform::headless::AdvanceMs(100);  // the next frame is 83 ms late
  Flip(-1);
  EXPECT_EQ(MilliSecs(), afterFirst + 100);  // no sleep when late
  Flip(-1);
  // The next frame is paced from the late one, not from the old timeline.
  const int32_t step = MilliSecs() - (afterFirst + 100);
  EXPECT_TRUE(step == 16 || step == 17) << step;
}

TEST(Pacing, FirstFrameIsShownAtOnceThenTheTimelineRuns) {
  platform::headless::Start();
  const int64_t start = platform::headless::Time().NowNs();
  constexpr int64_t kMs = 1'000'000;
  Flip(-1);
  // Nothing came before it to keep pace with: shown when ready, and the sleep of its frame comes after.
  EXPECT_EQ(platform::LastFrameTimes().shownNs, start);
  EXPECT_EQ(platform::headless::Time().NowNs(), start + 16 * kMs);
  Flip(-1);
  EXPECT_EQ(platform::LastFrameTimes().dueNs, start + 33 * kMs);
  EXPECT_EQ(platform::LastFrameTimes().shownNs, start + 33 * kMs);
}

}  // namespace
