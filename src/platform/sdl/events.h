// SDL's event queue as an event source of the game's TEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <SDL.h>

#include "platform/backend.h"

namespace platform {

// Drains SDL's queue, skipping events the game has no use for.
class SdlEvents final : public EventSource {
 public:
  std::optional<TEvent> Next() override;
  // Called when the window's contents may have been lost (it was exposed, shown, restored or resized), so
  // that the next frame is shown whole.
  void OnContentsLost(std::function<void()> lost) { contentsLost_ = std::move(lost); }
  // Called with each SDL window event (SDL_WINDOWEVENT_...) before it is translated.
  void OnWindowEvent(std::function<void(uint8_t)> changed) { windowChanged_ = std::move(changed); }
  // Called each time events were read from the window system's connection.
  void OnRead(std::function<void()> read) { read_ = std::move(read); }
  // Where the drawable has more pixels than the window, the pointer is reported in the drawable's.
  void SetPointerScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

 private:
  std::optional<TEvent> Translate(const SDL_Event& e) const;
  int32_t PointerX(int x) const { return static_cast<int32_t>(x * scaleX_); }
  int32_t PointerY(int y) const { return static_cast<int32_t>(y * scaleY_); }

  std::function<void()> contentsLost_;
  std::function<void(uint8_t)> windowChanged_;
  std::function<void()> read_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  uint64_t lastPump_ = ~uint64_t{0};  // the millisecond of SDL's clock the queue was last filled in
};

}  // namespace platform
