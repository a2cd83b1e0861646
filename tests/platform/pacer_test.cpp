// Frame pacing on a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

constexpr int64_t kMs = 1'000'000;

// A window whose frames take 1 ms to present, on a manual clock.
class SlowPresentWindow final : public platform::WindowSystem {
 public:
  bool Open(const std::string&, int, int, std::string&) override { return true; }
  void SetTitle(const std::string&) override {}
  void Close() override {}
  platform::Renderer& GetRenderer() override { return renderer_; }
  platform::EventSource& GetEvents() override { return events_; }
  platform::Clock& GetClock() override { return clock_; }
  void EndProgram() override {}

 private:
  class SlowRenderer final : public platform::Renderer {
   public:
    explicit SlowRenderer(platform::ManualClock& clock) : clock_(clock) {}
    void Clear(uint8_t, uint8_t, uint8_t) override {}
    void FillRect(float, float, float, float, const platform::DrawState&) override {}
    void FillOval(float, float, float, float, const platform::DrawState&) override {}
    void DrawGlyphs(const TImageFont&, const std::string&, float, float, float, float,
                    const platform::DrawState&) override {}
    void Finish() override {}
    void Present() override { clock_.Advance(kMs); }
    std::string Name() const override { return "slow"; }

   private:
    platform::ManualClock& clock_;
  };
  platform::ManualClock clock_;
  SlowRenderer renderer_{clock_};
  platform::ScriptedEvents events_;
};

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
  Flip(-1);
  // Nothing came before it to keep pace with: shown when ready, and the sleep of its frame comes after.
  EXPECT_EQ(platform::LastFrameTimes().shownNs, start);
  EXPECT_EQ(platform::headless::Time().NowNs(), start + 16 * kMs);
  Flip(-1);
  EXPECT_EQ(platform::LastFrameTimes().dueNs, start + 33 * kMs);
  EXPECT_EQ(platform::LastFrameTimes().shownNs, start + 33 * kMs);
}

TEST(Pacing, PresentingIsAimedToEndWhenTheFrameIsDue) {
  platform::ResetForTesting();
  platform::UseWindowSystem(std::make_unique<SlowPresentWindow>());
  ASSERT_EQ(Graphics(100, 100), 1);
  for (int i = 0; i < 200; ++i) Flip(-1);
  // Flip has learnt that presenting takes 1 ms and starts it that much before the frame is due.
  const platform::FrameTimes first = platform::LastFrameTimes();
  EXPECT_LE(first.shownNs - first.dueNs, kMs / 10);
  EXPECT_GE(first.shownNs - first.dueNs, -kMs / 10);
  // The timeline is the same: 60 frames a second.
  for (int i = 0; i < 60; ++i) Flip(-1);
  EXPECT_EQ(platform::LastFrameTimes().dueNs - first.dueNs, 1000 * kMs);
  platform::ResetForTesting();
}

// The system clock with its deadline always refused (EINVAL), as a clock library preloaded into the game can
// make it, and the plain sleeps it falls back to watched. The refusals stop after a thousand, so that a clock
// that asks again at once fails here rather than spinning for ever.
namespace refused {
int deadlines = 0;
int pauses = 0;
int64_t longestPauseNs = 0;

int RefuseDeadline(clockid_t, int, const timespec*, timespec*) { return ++deadlines < 1000 ? EINVAL : 0; }

int Pause(const timespec* duration, timespec* left) {
  ++pauses;
  longestPauseNs = std::max(longestPauseNs, int64_t{duration->tv_sec} * 1'000'000'000 + duration->tv_nsec);
  return nanosleep(duration, left);
}

std::unique_ptr<platform::Clock> Clock() {
  deadlines = pauses = 0;
  longestPauseNs = 0;
  return platform::MakeSystemClock({RefuseDeadline, Pause});
}
}  // namespace refused

TEST(Pacing, ARefusedDeadlineIsSleptOnceAsTheTimeLeft) {
  const auto clock = refused::Clock();
  // Ahead, and already past.
  for (const int64_t aheadNs : {int64_t{5} * kMs, -kMs}) {
    const int pausesBefore = refused::pauses;
    const int64_t before = clock->NowNs();
    clock->SleepUntilNs(before + aheadNs);
    EXPECT_GE(clock->NowNs(), before + aheadNs);
    EXPECT_EQ(refused::pauses - pausesBefore, aheadNs > 0 ? 1 : 0);
  }
  EXPECT_EQ(refused::deadlines, 2);
  EXPECT_LE(refused::longestPauseNs, 5 * kMs);
}

TEST(Pacing, FramesKeepTheirTimeWhenEveryDeadlineIsRefused) {
  const auto clock = refused::Clock();
  platform::RecordingRenderer renderer;
  platform::FramePacing pacing;
  constexpr int kFrames = 30;
  pacing.ShowPaced(*clock, renderer);
  const int64_t firstDue = pacing.Last().dueNs;
  for (int i = 1; i < kFrames; ++i) {
    pacing.ShowPaced(*clock, renderer);
    // Woken no earlier than presenting needs before the frame is due (2 ms at the most).
    EXPECT_GE(pacing.Last().wokeNs, pacing.Last().dueNs - 2 * kMs) << "frame " << i;
  }
  // One refused deadline and at most one plain sleep a frame, none longer than a frame.
  EXPECT_LE(refused::deadlines, kFrames);
  EXPECT_LE(refused::pauses, refused::deadlines);
  EXPECT_LE(refused::longestPauseNs, 17 * kMs);
  EXPECT_GE(pacing.Last().dueNs - firstDue, int64_t{kFrames - 1} * 16 * kMs);
}

}  // namespace
