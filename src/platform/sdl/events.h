// SDL's event queue as an event source of the game's TEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/backend.h"

namespace platform {

// Drains SDL's queue, skipping events the game has no use for.
class SdlEvents final : public EventSource {
 public:
  std::optional<TEvent> Next() override;
  // Called when the window's contents may have been lost (it was exposed, shown, restored or resized), so
  // that the next frame is shown whole.
  void OnContentsLost(std::function<void()> lost) { contentsLost_ = std::move(lost); }

 private:
  std::function<void()> contentsLost_;
  uint64_t lastPump_ = ~uint64_t{0};  // the millisecond of SDL's clock the queue was last filled in
};

}  // namespace platform
