// Byte streams for reading and writing files, one character per byte, and renaming and removing files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files/refusals.h"
#include "platform/files/stream.h"
#include "platform/platform.h"

int FileType(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
  if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
  if (S_ISREG(st.st_mode)) return FILETYPE_FILE;
  return FILETYPE_NONE;
}

Stream ReadStream(const std::string& path) {
  if (FileType(path) != FILETYPE_FILE) return nullptr;
  // Without blocking, and checked again once open: something else may have taken the file's place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<TStream>(fd, path, false);
}

Stream WriteStream(const std::string& path) {
  if (path.empty() || FileType(path) == FILETYPE_DIR) return nullptr;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return std::make_shared<TStream>(fd, path, true);
}

std::string ReadLine(const Stream& stream) {
  std::string line;
  if (!stream) return line;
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
  if (platform::Refused(platform::FileStep::kWrite, to) ||
      platform::Refused(platform::FileStep::kWrite, from))
    return false;
  // Replacing a file must not change what the user set up: a link keeps pointing where it did (the file
  // it names is replaced instead) and the file keeps its permissions.
  std::string target = to;
  if (char* resolved = ::realpath(to.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(from.c_str(), st.st_mode & 07777);
  return std::rename(from.c_str(), target.c_str()) == 0;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }
