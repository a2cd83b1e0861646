// A preloaded module for end-to-end tests: the X server refuses the first connections, as a busy one does.
//
// Loaded with LD_PRELOAD into the game, it wraps connect(). The first N tries to connect to an X server's
// local socket (a Unix socket under /tmp/.X11-unix/, in the file system or in the abstract namespace), N
// from REFUSE_X_CONNECTIONS, fail with EAGAIN, as they do while the server's queue of connections waiting
// to be accepted is full; each says so in one line on stderr. Every later try and every other socket
// connects as usual. Counting tries rather than time keeps the test that uses it free of timing.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kXSocketDir[] = "/tmp/.X11-unix/";

// Whether address names an X server's local socket.
bool IsXSocket(const sockaddr* address, socklen_t length) {
  if (address == nullptr || address->sa_family != AF_UNIX) return false;
  const auto* local = reinterpret_cast<const sockaddr_un*>(address);
  const size_t pathLength =
      length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  // An abstract socket's name starts with a zero byte; X servers give theirs the file system path's name.
  const size_t start = pathLength > 0 && local->sun_path[0] == '\0' ? 1 : 0;
  const size_t dirLength = sizeof kXSocketDir - 1;
  return pathLength >= start + dirLength && std::memcmp(local->sun_path + start, kXSocketDir, dirLength) == 0;
}

// How many tries to refuse, from REFUSE_X_CONNECTIONS (none when it is not set).
long Refusals() {
  const char* value = std::getenv("REFUSE_X_CONNECTIONS");
  return value != nullptr ? std::strtol(value, nullptr, 10) : 0;
}

std::atomic<long> refused{0};

}  // namespace

extern "C" int connect(int socket, const sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
  if (IsXSocket(address, length)) {
    static const long refusals = Refusals();
    const long n = refused.fetch_add(1) + 1;
    if (n <= refusals) {
      char line[160];
      const int size = std::snprintf(
          line, sizeof line, "refuse_x: refused connection %ld of %ld to the X server\n", n, refusals);
      if (size > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(size));
      errno = EAGAIN;
      return -1;
    }
  }
  return real(socket, address, length);
}
