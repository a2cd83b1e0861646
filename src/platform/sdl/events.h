// SDL's event queue as an event source of the game's TEvents.
#pragma once

#include <optional>

#include "platform/backend.h"

namespace platform {

// Drains SDL's queue, skipping events the game has no use for.
class SdlEvents final : public EventSource {
 public:
  std::optional<TEvent> Next() override;
};

}  // namespace platform
