// The platform API's embedded resources and its millisecond clock.
#include <memory>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

using platform::Platform;

// Keeps embedded bytes by name in the shared platform state, as pointer and size without copying,
// and reads time from the window system's clock when there is one.
void RegisterIncbin(const std::string& name, const unsigned char* data, std::size_t size) {
  // Registering a name again replaces its earlier entry.
  Platform().incbins[name] = IncbinData{data, size};
}

IncbinData FindIncbin(const std::string& name) {
  const auto& incbins = Platform().incbins;
  const auto it = incbins.find(name);
  return it == incbins.end() ? IncbinData{} : it->second;
}

int32_t MilliSecs() {
  auto& s = Platform();
  static std::unique_ptr<platform::Clock> fallback;
  platform::Clock* clock = nullptr;
  if (s.system) {
    clock = &s.system->GetClock();
  } else {
    // Created on first need, then kept for later calls.
    if (!fallback) fallback = platform::MakeSystemClock();
    clock = fallback.get();
  }
  const int64_t ms = clock->NowNs() / 1'000'000;
  // Keeps the low 32 bits, so 2147483648 ms becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}
