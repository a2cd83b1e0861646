// The refusal and the flush hold in force: none, unless a test installs one.
#include "platform/files/refusals.h"

namespace platform {

std::atomic<FileRefusal> fileRefusal{nullptr};
std::atomic<FlushHold> flushHold{nullptr};

}  // namespace platform
