// File streams over POSIX file descriptors, and a way for tests to make writes fail.
#pragma once

#include <string>

namespace platform {

// Makes every write, flush or rename that touches a path containing `fragment` fail, as a full disk
// would; an empty fragment ends the fault. (Tests run as root, where permissions stop nothing.)
void InjectWriteFailure(const std::string& fragment);

}  // namespace platform
