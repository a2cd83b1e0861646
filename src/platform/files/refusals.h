// The places where a file operation can be refused or held up before it is tried: the game installs nothing
// there; tests install refusals to act out a full disk or a user without permission (tests run as root), and
// a slow flush to act out a disk busy with other work.
#pragma once

#include <atomic>
#include <string>

namespace platform {

enum class FileStep {
  kWrite,         // writing, flushing or renaming onto the path
  kNewFile,       // making a new file at the path
  kOpenForWrite,  // opening the existing file at the path for writing
};

// Whether `step` on `path` is refused.
using FileRefusal = bool (*)(FileStep step, const std::string& path);
// The refusal in force; null refuses nothing. Atomic: files are saved beside the frame loop.
extern std::atomic<FileRefusal> fileRefusal;

inline bool Refused(FileStep step, const std::string& path) {
  const FileRefusal refusal = fileRefusal.load(std::memory_order_relaxed);
  return refusal != nullptr && refusal(step, path);
}

// Called before the data written to `path` is flushed to the disk, and returns when the flush may go on.
using FlushHold = void (*)(const std::string& path);
// The hold in force; null holds nothing.
extern std::atomic<FlushHold> flushHold;

inline void AwaitFlush(const std::string& path) {
  const FlushHold hold = flushHold.load(std::memory_order_relaxed);
  if (hold != nullptr) hold(path);
}

}  // namespace platform
