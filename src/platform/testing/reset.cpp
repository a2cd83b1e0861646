// Resetting the platform's one state in place.
#include "platform/testing/reset.h"

#include <memory>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {

void ResetForTesting() {
  EndGraphics();
  PlatformState& s = Platform();
  auto incbins = std::move(s.incbins);
  std::destroy_at(&s);
  std::construct_at(&s);
  s.incbins = std::move(incbins);
}

}  // namespace platform
