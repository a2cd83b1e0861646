// Saving a file the way a careful editor does, and the directory lock that makes saves take turns.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/files/refusals.h"
#include "platform/files/stream.h"
#include "platform/platform.h"

namespace {

// How many links a path may pass through before it counts as a loop (the system's own limit).
constexpr int kMaxLinks = 40;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path of the file that `path` names once every link is followed (the file need not exist: a link
// naming nothing gives the name it points to). None for a link loop.
std::optional<std::string> FinalPath(std::string path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size) + 256, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return std::nullopt;
}

// Six letters or digits, different on every call and in every process.
std::string FreshSuffix() {
  static std::mt19937_64 generator = [] {
    uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
      seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<uint64_t>(::getpid()) << 32);
    }
    return std::mt19937_64(seed);
  }();
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

// A new file beside `target`, named after it with a fresh suffix ("config.ini.a8Zq3x"). Made exclusively
// and never through a link, so a stale or planted file of that name is never written or reused. The
// descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + "." + FreshSuffix();
    if (platform::Refused(platform::FileStep::kNewFile, name)) {
      errno = EACCES;
      return -1;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Opens the existing file for writing without changing it, to learn whether the user may write it. The
// descriptor, or -1 with errno set.
int OpenExisting(const std::string& target) {
  if (platform::Refused(platform::FileStep::kOpenForWrite, target)) {
    errno = EACCES;
    return -1;
  }
  return ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string WithReason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

// The last resort when the directory forbids a new file: the file itself is emptied and written, then
// flushed to the disk. A failure part-way leaves it damaged, which a new file would have avoided.
std::string WriteInPlace(int fd, const std::string& target, const std::string& text) {
  TStream out(fd, target, true);
  if (::ftruncate(fd, 0) != 0) return WithReason("emptying it to write in place failed", errno);
  const bool written = out.Write(text);
  const bool flushed = written && out.Flush();
  if (!out.Close() || !flushed) return "writing it in place failed; it may be damaged";
  return std::string();
}

// Writes the new file and swaps it in; removes it on every failure.
std::string WriteAndSwap(int fd, const std::string& temporary, const std::string& target,
                         const std::string& text, bool replacing) {
  TStream out(fd, temporary, true);
  const bool written = out.Write(text);
  const bool flushed = written && out.Flush();
  const bool closed = out.Close();
  std::string problem;
  if (!written) {
    problem = "writing " + NameOf(temporary) + " failed";
  } else if (!flushed || !closed) {
    problem = "flushing " + NameOf(temporary) + " to the disk failed";
  } else if (!RenameFile(temporary, target)) {
    problem = "renaming " + NameOf(temporary) + " over it failed";
  }
  if (!problem.empty()) {
    DeleteFile(temporary);
    return replacing ? problem + "; the old file is kept" : problem;
  }
  // Makes the rename itself durable; a failure here leaves the file correct, only perhaps not yet on disk.
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::string();
}

}  // namespace

int FileKind(const std::string& path) {
  if (path.empty()) return FILETYPE_NONE;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    if (S_ISREG(st.st_mode)) return FILETYPE_FILE;
    return FILETYPE_OTHER;
  }
  if (errno == ENOENT || errno == ENOTDIR) return FILETYPE_NONE;
  return FILETYPE_OTHER;
}

std::string SaveFileSafely(const std::string& path, const std::string& text) {
  if (path.empty()) return "there is no file name";
  const std::optional<std::string> final = FinalPath(path);
  if (!final) return "it is a loop of links; it is left as it is";
  const std::string& target = *final;
  const int kind = FileKind(target);
  if (kind == FILETYPE_DIR) return "it is a directory";
  if (kind == FILETYPE_OTHER) return "it is not a regular file; it is left as it is";

  // A file the user may not write is protected by them, although the directory would let a rename
  // replace it. The descriptor serves the in-place write if the directory forbids a new file.
  int existing = -1;
  if (kind == FILETYPE_FILE) {
    existing = OpenExisting(target);
    if (existing < 0) {
      if (IsPermissionError(errno)) return "it is read-only; it is left as it is";
      return WithReason("opening it failed", errno);
    }
  }
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) {
    const int error = errno;
    if (existing >= 0 && (error == EACCES || error == EPERM)) return WriteInPlace(existing, target, text);
    if (existing < 0) return WithReason("creating it failed", error);
    ::close(existing);
    return WithReason("creating a new file beside it failed", error) + "; the old file is kept";
  }
  const bool replacing = existing >= 0;
  if (replacing) {
    // The old file's permissions from the start, so a private file is never readable by others meanwhile.
    struct stat st {};
    if (::fstat(existing, &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    ::close(existing);
  }
  return WriteAndSwap(fd, temporary, target, text, replacing);
}

std::string RemoveFileSafely(const std::string& path) {
  if (path.empty()) return "there is no file name";
  const std::optional<std::string> final = FinalPath(path);
  if (!final) return "it is a loop of links; it is left as it is";
  const std::string& target = *final;
  const int kind = FileKind(target);
  if (kind == FILETYPE_NONE) return std::string();
  if (kind == FILETYPE_DIR) return "it is a directory";
  if (kind == FILETYPE_OTHER) return "it is not a regular file; it is left as it is";
  // A file the user may not write is protected by them, although the directory would let it be removed.
  const int existing = OpenExisting(target);
  if (existing < 0) {
    if (IsPermissionError(errno)) return "it is read-only; it is left as it is";
    return WithReason("opening it failed", errno);
  }
  ::close(existing);
  if (platform::Refused(platform::FileStep::kWrite, target)) return "removing it failed";
  if (::unlink(target.c_str()) != 0) return WithReason("removing it failed", errno);
  return std::string();
}

TDirectoryLock::TDirectoryLock(const std::string& path) {
  const std::optional<std::string> final = FinalPath(path);
  if (!final) return;
  fd_ = ::open(DirectoryOf(*final).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // A save takes milliseconds; a holder that takes far longer is stuck (stopped, say), and waiting on it
  // for ever would freeze the game.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TDirectoryLock::~TDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}
