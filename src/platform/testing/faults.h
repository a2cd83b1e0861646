// Making file operations fail in tests, as a full disk or an unprivileged user would.
#pragma once

#include <string>

namespace platform {

// Makes every write, flush or rename that touches a path containing `fragment` fail, as a full disk
// would; an empty fragment ends the fault. (Tests run as root, where permissions stop nothing.)
void InjectWriteFailure(const std::string& fragment);

// What an unprivileged user may be refused when saving.
enum class Denial {
  kNewFile,  // making a new file in the directory (one the user cannot write)
  kWrite,    // opening the file for writing (a read-only file)
};
// Makes that refusal happen for every path containing `fragment`, as permissions would for a user other
// than root; an empty fragment ends the fault.
void InjectDenial(Denial what, const std::string& fragment);

}  // namespace platform
