// pzBackgroundWork at the program's end: the threads of works asked to stop have ended before the exit is
// over, and a work that does not stop does not hold the exit up.
#include "platform/background.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

// The threads of this process.
long Threads() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

long threadsAtStart = 0;

// The exit's last step (registered before any work was made): no thread is left beyond those at the start.
void CheckNoThreadIsLeft() { _exit(Threads() == threadsAtStart ? 0 : 7); }

// A work that, once asked to stop, takes a moment to wind down, as a search finishing its step does.
void WindDownSlowly(const std::atomic<bool>& stop) {
  while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(BackgroundWorkDeathTest, TheExitEndsWithNoThreadOfAWorkLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(10);  // a guard: a hang ends with SIGALRM, which the test does not expect
        threadsAtStart = Threads();
        std::atexit(CheckNoThreadIsLeft);
        // One asked to stop by its owner before the exit, one still running when it begins.
        pzBackgroundWork(WindDownSlowly).Stop();
        static pzBackgroundWork running(WindDownSlowly);
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
}

TEST(BackgroundWorkDeathTest, AWorkThatDoesNotStopDoesNotHoldUpTheExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(10);
        static pzBackgroundWork deaf(
            [](const std::atomic<bool>&) { std::this_thread::sleep_for(std::chrono::seconds(60)); });
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
