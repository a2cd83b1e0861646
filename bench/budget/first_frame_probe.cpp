// A preloaded module for start-up timing: notes when the first SDL_RenderPresent returns, then ends the
// process.
//
// Loaded with LD_PRELOAD into the game or the bare SDL program, it wraps SDL_RenderPresent. When the first
// call returns it writes "<CLOCK_MONOTONIC ns> <peak resident KiB>" to the file named by
// TESSALY_FIRST_FRAME_FILE and exits at once: the rest of the program is not part of its start-up.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// VmHWM from /proc/self/status, in KiB; 0 when it cannot be read.
long PeakResidentKib() {
  std::FILE* const status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return kib;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
  if (const char* path = std::getenv("TESSALY_FIRST_FRAME_FILE")) {
    if (std::FILE* const out = std::fopen(path, "w")) {
      std::fprintf(out, "%lld %ld\n", ns, PeakResidentKib());
      std::fclose(out);
    }
  }
  _exit(0);
}
