// Byte streams for reading and writing files, one character per byte.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

std::string& FaultFragment() {
  static std::string fragment;
  return fragment;
}

bool Faulty(const std::string& path) {
  const auto& fragment = FaultFragment();
  // An empty fragment would be found in any path, so it is ruled out first.
  return !fragment.empty() && path.find(fragment) != std::string::npos;
}

}  // namespace

void InjectWriteFailure(const std::string& fragment) { FaultFragment() = fragment; }

}  // namespace platform

// An open file: buffered reads, unbuffered writes with a sticky failure flag.
class TStream {
 public:
  // Takes ownership of fd, which Close or the destructor closes; copying is deleted because two
  // owners would close the same descriptor.
  TStream(int fd, std::string path, bool writing) : fd_(fd), path_(std::move(path)), writing_(writing) {}
  ~TStream() { Close(); }
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // The next byte, or -1 at the end.
  int Get() {
    if (!Fill()) return -1;
    return buffer_[pos_++];
  }
  // May read the next block to find out; a stream opened for writing is always at its end.
  bool AtEnd() { return !Fill(); }

  bool Write(const std::string& text) {
    // After one failure later writes and flushes fail too and Close returns false, so a caller may
    // check only the Close.
    if (fd_ < 0 || !writing_ || failed_) return fail();
    if (platform::Faulty(path_)) return fail();
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail();
      p += n;
      left -= static_cast<size_t>(n);
    }
    return true;
  }

  bool Flush() {
    if (fd_ < 0 || failed_) return fail();
    // write only hands bytes to the kernel; fsync waits until they reach the disk.
    if (writing_ && (platform::Faulty(path_) || ::fsync(fd_) != 0)) return fail();
    return true;
  }

  bool Close() {
    if (fd_ < 0) return !failed_;
    if (::close(fd_) != 0) failed_ = true;
    // Dropped even when close failed: the number may already belong to another file, which a
    // second close would hit.
    fd_ = -1;
    return !failed_;
  }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }
  bool Fill() {
    if (pos_ < buffer_.size()) return true;
    if (fd_ < 0 || writing_ || eof_) return false;
    buffer_.resize(65536);
    ssize_t n = 0;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      // A read error ends the stream as the end of the file does. The buffer was grown to 65536
      // before the read, so it is cleared lest its zero bytes be served as data.
      eof_ = true;
      buffer_.clear();
      pos_ = 0;
      return false;
    }
    buffer_.resize(static_cast<size_t>(n));
    pos_ = 0;
    return true;
  }

  int fd_ = -1;
  std::string path_;
  bool writing_ = false;
  bool failed_ = false;
  bool eof_ = false;
  std::vector<unsigned char> buffer_;
  size_t pos_ = 0;
};

int FileType(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
  if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
  if (S_ISREG(st.st_mode)) return FILETYPE_FILE;
  return FILETYPE_NONE;
}

Stream ReadStream(const std::string& path) {
  // Opening a named pipe could block until a writer comes, so only regular files, or links to
  // them, are opened.
  if (FileType(path) != FILETYPE_FILE) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<TStream>(fd, path, false);
}

Stream WriteStream(const std::string& path) {
  if (path.empty() || FileType(path) == FILETYPE_DIR) return nullptr;
  // O_TRUNC empties an existing file at once; to keep the old contents until the new are complete,
  // write another file and use RenameFile.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return std::make_shared<TStream>(fd, path, true);
}

std::string ReadLine(const Stream& stream) {
  std::string line;
  if (!stream) return line;
  // A zero byte ends the line as a newline does, and carriage returns are dropped: "ab\r\n" gives
  // "ab". An empty line and the end both give "", so Eof tells them apart.
  for (int c = stream->Get(); c != -1 && c != '\n' && c != 0; c = stream->Get()) {
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return line;
}

bool Eof(const Stream& stream) { return !stream || stream->AtEnd(); }

bool WriteString(const Stream& stream, const std::string& text) { return stream && stream->Write(text); }

bool FlushStream(const Stream& stream) { return stream && stream->Flush(); }

bool CloseStream(const Stream& stream) { return stream && stream->Close(); }

bool RenameFile(const std::string& from, const std::string& to) {
  if (platform::Faulty(to) || platform::Faulty(from)) return false;
  // Replacing a file must not change what the user set up: a link keeps pointing where it did (the file
  // it names is replaced instead) and the file keeps its permissions.
  std::string target = to;
  if (char* resolved = ::realpath(to.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat st{};
  // Permissions are copied before the rename, so the new file does not appear under the target's
  // name with other ones.
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(from.c_str(), st.st_mode & 07777);
  return std::rename(from.c_str(), target.c_str()) == 0;
}

// Removes a link itself, not the file it names; false when the path does not exist or is a
// directory.
bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }
