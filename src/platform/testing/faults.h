// Making file operations fail in tests, as a full disk or an unprivileged user would, or wait, as a busy disk
// would.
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

// Holds every flush to the disk of a path containing `fragment` where it starts, as a disk busy with other
// work would, until ReleaseFlushes(); a flush held ten seconds goes on by itself, so that a test which waits
// for its own held flush fails rather than hangs.
void HoldFlushes(const std::string& fragment);
// Whether a flush is being held now.
bool FlushHeld();
// Lets every held flush go on, and holds no more.
void ReleaseFlushes();

}  // namespace platform
