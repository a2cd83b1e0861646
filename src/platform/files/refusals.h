// The one place where a file operation can be refused before it is tried: the game installs nothing there;
// tests install refusals to act out a full disk or a user without permission (tests run as root).
#pragma once

#include <string>

namespace platform {

enum class FileStep {
  kWrite,         // writing, flushing or renaming onto the path
  kNewFile,       // making a new file at the path
  kOpenForWrite,  // opening the existing file at the path for writing
};

// Whether `step` on `path` is refused.
using FileRefusal = bool (*)(FileStep step, const std::string& path);
// The refusal in force; null refuses nothing.
extern FileRefusal fileRefusal;

inline bool Refused(FileStep step, const std::string& path) {
  return fileRefusal != nullptr && fileRefusal(step, path);
}

}  // namespace platform
