// The helper process: work that may wait on the disk (a flush takes longer than a frame on a busy disk) done
// beside the game, in the order it was sent, so that no frame waits for it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/platform.h"

namespace {

// The game's end of the connection and the helper's process id; -1 while there is no helper.
struct THelper {
  int socket = -1;
  pid_t pid = -1;
};

THelper& Helper() {
  static THelper helper;
  return helper;
}

bool ReadFully(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SendFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL: a helper that has gone is a failed send, not the end of the game.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// One message, length first; false at the end of the connection.
bool ReadMessage(int fd, std::string& message) {
  uint64_t size = 0;
  if (!ReadFully(fd, reinterpret_cast<char*>(&size), sizeof size)) return false;
  message.resize(size);
  return ReadFully(fd, message.data(), message.size());
}

bool Waiting(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

// The helper's whole life: every message that has come is taken in before the next piece of work, so that
// the game's sends never wait; each is handed to work in turn. The end of the connection (the game has
// ended, however it ended) ends it once every message sent has been done.
[[noreturn]] void ServeMessages(int fd, HelperWork work) {
  // The end of the session or of the terminal is the game's to act on; the helper finishes its work.
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) ::signal(signal, SIG_IGN);
  std::deque<std::string> queue;
  bool open = true;
  while (open || !queue.empty()) {
    while (open && (queue.empty() || Waiting(fd))) {
      std::string message;
      open = ReadMessage(fd, message);
      if (!open) break;
      // A message with the same first line as the one waiting last makes it out of date.
      if (!queue.empty() && FirstLine(queue.back()) == FirstLine(message)) queue.pop_back();
      queue.push_back(std::move(message));
    }
    if (queue.empty()) continue;
    work(queue.front());
    queue.pop_front();
  }
  ::_exit(0);
}

}  // namespace

bool StartHelperProcess(HelperWork work) {
  THelper& helper = Helper();
  if (helper.pid >= 0) return true;
  int fds[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  // Room for many saves at once, so that sending never waits for the helper.
  const int room = 1 << 20;
  ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    ServeMessages(fds[1], work);
  }
  ::close(fds[1]);
  helper = {fds[0], pid};
  static const bool stopsAtExit = std::atexit(StopHelperProcess) == 0;
  (void)stopsAtExit;
  return true;
}

bool SendToHelper(const std::string& message) {
  THelper& helper = Helper();
  if (helper.socket < 0) return false;
  const uint64_t size = message.size();
  if (SendFully(helper.socket, reinterpret_cast<const char*>(&size), sizeof size) &&
      SendFully(helper.socket, message.data(), message.size())) {
    return true;
  }
  StopHelperProcess();  // gone: the caller does the work itself from now on
  return false;
}

void StopHelperProcess() {
  THelper& helper = Helper();
  if (helper.socket < 0) return;
  ::close(helper.socket);
  int status = 0;
  while (::waitpid(helper.pid, &status, 0) < 0 && errno == EINTR) {
  }
  helper = THelper{};
}
