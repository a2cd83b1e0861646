// An open file stream: buffered reads, unbuffered writes with a sticky failure flag.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/refusals.h"

// An open file: buffered reads, unbuffered writes with a sticky failure flag.
class TStream {
 public:
  // The stream owns `fd` from here on. The path opens nothing: it only tells the refusal and
  // flush-hold hooks which file is meant.
  TStream(int fd, std::string path, bool writing) : fd_(fd), path_(std::move(path)), writing_(writing) {}
  ~TStream() { Close(); }
  // A copy would close the same descriptor twice, and by then its number may belong to another
  // file.
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // The next byte, or -1 at the end.
  int Get() {
    if (!Fill()) return -1;
    return buffer_[pos_++];
  }
  // May read from the file to find out, but consumes no byte: the next Get returns it.
  bool AtEnd() { return !Fill(); }

  bool Write(const std::string& text) {
    if (fd_ < 0 || !writing_ || failed_) return fail();
    if (platform::Refused(platform::FileStep::kWrite, path_)) return fail();
    const char* p = text.data();
    size_t left = text.size();
    // A write may take only part of the text, so the loop goes on from where it stopped. Empty
    // text succeeds without a system call.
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
    if (!writing_) return true;
    platform::AwaitFlush(path_);
    if (platform::Refused(platform::FileStep::kWrite, path_) || ::fsync(fd_) != 0) return fail();
    return true;
  }

  // Repeatable: a second call, such as the destructor's, closes nothing and reports the same
  // result, earlier write or flush failures included.
  bool Close() {
    if (fd_ < 0) return !failed_;
    if (::close(fd_) != 0) failed_ = true;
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
      eof_ = true;
      buffer_.clear();
      pos_ = 0;
      return false;
    }
    // Trimmed to the bytes read, so `pos_` reaching the size means a refill is due: after 10
    // bytes, the eleventh Get reads again.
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
