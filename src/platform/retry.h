// Trying again, for a while, what fails now and then.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend.h"

namespace platform {

// Calls attempt until it returns true, pausing between tries (10 ms at first, doubling up to 200 ms), and
// gives up once patienceNs has passed since the first call: the last try is made then, none after it.
// With no patience, tries once. Returns whether a try succeeded.
bool TryFor(Clock& clock, int64_t patienceNs, const std::function<bool()>& attempt);

}  // namespace platform
