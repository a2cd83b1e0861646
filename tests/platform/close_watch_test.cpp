// A close request that the display holds up: the program ends within a second all the same, keeping first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/forced_end.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

// A window whose display never answers once it is asked for events, as a stopped X server does.
class StuckWindow final : public platform::WindowSystem {
 public:
  bool Open(const std::string&, int, int, std::string&) override { return true; }
  void SetTitle(const std::string&) override {}
  void Close() override {}
  platform::Renderer& GetRenderer() override { return renderer_; }
  platform::EventSource& GetEvents() override { return events_; }
  platform::Clock& GetClock() override { return clock_; }
  void EndProgram() override {}

 private:
  class StuckEvents final : public platform::EventSource {
   public:
    std::optional<TEvent> Next() override {
      for (;;) pause();
    }
  };
  platform::RecordingRenderer renderer_;
  StuckEvents events_;
  platform::ManualClock clock_;
};

void SayKept() { std::fputs("kept\n", stderr); }
// A keeping that never returns, as one waiting on a store that the program's exit has already stopped.
void KeepForEver() {
  for (;;) pause();
}

// Run in a process of its own (the watch is a thread, which a forked child would not have).
TEST(CloseWatchDeathTest, ACloseSignalTheDisplayHoldsUpEndsTheProgramAfterKeeping) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal : {SIGHUP, SIGTERM}) {
    EXPECT_EXIT(
        {
          platform::ResetForTesting();
          platform::UseWindowSystem(std::make_unique<StuckWindow>());
          OnForcedEnd(SayKept);
          if (Graphics(100, 100) == 1) {
            std::raise(signal);
            AppTerminate();  // takes the request, then waits on the display for ever
          }
          std::_Exit(3);
        },
        testing::ExitedWithCode(1),
        "kept\ntessaly: the display did not answer after " +
            std::string(signal == SIGHUP ? "SIGHUP" : "SIGTERM"));
  }
}

// The end comes within a bound even when what is kept at it never returns; a guard ends a program that hangs
// instead (with SIGALRM, which the test does not expect).
TEST(CloseWatchDeathTest, AKeepingThatNeverReturnsDoesNotHoldUpTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(10);
        OnForcedEnd(KeepForEver);
        platform::EndForced("the display went away", 1);
      },
      testing::ExitedWithCode(1), "tessaly: the display went away");
  EXPECT_EXIT(
      {
        alarm(10);
        platform::ResetForTesting();
        platform::UseWindowSystem(std::make_unique<StuckWindow>());
        OnForcedEnd(KeepForEver);
        if (Graphics(100, 100) == 1) {
          std::raise(SIGTERM);
          AppTerminate();
        }
        std::_Exit(3);
      },
      testing::ExitedWithCode(1), "tessaly: the display did not answer after SIGTERM");
}

}  // namespace
