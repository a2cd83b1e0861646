// A preloaded module for end-to-end tests: one frame after a click is slow, as on a loaded machine.
//
// Loaded with LD_PRELOAD into the game, it wraps SDL_PeepEvents(), through which the game takes its input.
// When the game takes the mouse button press numbered SLOW_FRAME_CLICK (1 for the first; none when it is not
// set), the module sleeps SLOW_FRAME_MS milliseconds (300 by default) before handing it on: the frame that
// answers the click is shown that much later. It says so on stderr, and creates the file SLOW_FRAME_TOOK
// names (if set) when it takes the click and the file SLOW_FRAME_WOKE names once it has slept, so that a test
// can time a pause from the click's arrival and tell a check made during the sleep from one made after it. SDL's own headers are not included: the few values used are those of its stable ABI.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// From SDL's ABI: an event's type is its first 32 bits; the mouse button press's type; the action that
// takes events off the queue.
constexpr uint32_t kMouseButtonDown = 0x401;
constexpr int kGetEvent = 2;

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

std::atomic<long> presses{0};

void Say(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

// Creates the file the environment variable name names, if it is set.
void Mark(const char* name) {
  const char* path = std::getenv(name);
  if (path == nullptr || *path == '\0') return;
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0) close(file);
}

}  // namespace

extern "C" int SDL_PeepEvents(void* events, int count, int action, uint32_t minType, uint32_t maxType) {
  using Peep = int (*)(void*, int, int, uint32_t, uint32_t);
  static const auto real = reinterpret_cast<Peep>(dlsym(RTLD_NEXT, "SDL_PeepEvents"));
  const int taken = real(events, count, action, minType, maxType);
  if (action != kGetEvent || taken <= 0 || events == nullptr) return taken;
  static const long slowClick = FromEnvironment("SLOW_FRAME_CLICK", 0);
  uint32_t type;
  std::memcpy(&type, events, sizeof type);
  if (type != kMouseButtonDown || presses.fetch_add(1) + 1 != slowClick) return taken;
  const long ms = FromEnvironment("SLOW_FRAME_MS", 300);
  char line[120];
  std::snprintf(line, sizeof line, "slow_frame: click %ld, sleeping %ld ms\n", slowClick, ms);
  Mark("SLOW_FRAME_TOOK");
  Say(line);
  const timespec pause{ms / 1000, (ms % 1000) * 1000000};
  nanosleep(&pause, nullptr);
  Mark("SLOW_FRAME_WOKE");
  Say("slow_frame: woke\n");
  return taken;
}
