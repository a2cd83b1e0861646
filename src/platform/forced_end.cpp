// The forced end of the program, after keeping what it must not lose, and the mark of waiting on the display.
#include "platform/forced_end.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "platform/platform.h"

namespace platform {
namespace {

std::atomic<void (*)()> keepAtForcedEnd{nullptr};
std::atomic_flag ending = ATOMIC_FLAG_INIT;
thread_local bool endingHere = false;

// When the outermost mark began (0: none), and how deep the marks are nested.
std::atomic<int64_t> waitingSinceNs{0};
thread_local int waitDepth = 0;

// The longest the keeping at a forced end may take: what it waits on may be gone (a store that the program's
// exit, begun under the frame loop by a library, has already stopped), and the end must come all the same.
constexpr auto kLongestKeeping = std::chrono::milliseconds(1000);

// Tells why and exits, once the keeping is done or has taken too long, whichever comes first.
[[noreturn]] void TellAndExit(const std::string& why, int status) {
  static std::atomic_flag told = ATOMIC_FLAG_INIT;
  if (told.test_and_set()) {
    for (;;) pause();
  }
  std::fprintf(stderr, "tessaly: %s\n", why.c_str());
  std::fflush(stderr);
  _exit(status);
}

// Ends the process after kLongestKeeping, on a thread of its own, should the keeping not return by then.
void BoundTheKeeping(const std::string& why, int status) {
  try {
    std::thread([why, status] {
      std::this_thread::sleep_for(kLongestKeeping);
      TellAndExit(why, status);
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the keeping is not bounded.
  }
}

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

void EndForced(const std::string& why, int status) {
  if (endingHere) _exit(status);
  if (ending.test_and_set()) {
    // Another thread is ending the program: it exits the process once it has kept what it must.
    for (;;) pause();
  }
  endingHere = true;
  if (void (*const keep)() = keepAtForcedEnd.load()) {
    BoundTheKeeping(why, status);
    keep();
  }
  TellAndExit(why, status);
}

TDisplayWait::TDisplayWait() {
  if (waitDepth++ == 0) waitingSinceNs = std::max<int64_t>(MonotonicNs(), 1);
}

TDisplayWait::~TDisplayWait() {
  if (--waitDepth == 0) waitingSinceNs = 0;
}

int64_t DisplayWaitNs() {
  const int64_t since = waitingSinceNs.load();
  return since == 0 ? 0 : std::max<int64_t>(MonotonicNs() - since, 1);
}

}  // namespace platform

void OnForcedEnd(void (*keep)()) { platform::keepAtForcedEnd = keep; }
