// The platform's state behind its API, in one struct shared by the files that implement the API.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pacer.h"
#include "platform/platform.h"

namespace platform {

// One registration on a hook.
struct HookRegistration {
  HookFunction fn = nullptr;
  std::shared_ptr<void> context;
  int priority = 0;
  uint64_t sequence = 0;  // order of adding; a delivery only reaches registrations older than itself
  bool removed = false;
};

// Everything the platform keeps between calls: the window, the drawing state as set, input, hooks, pacing
// and the registered resources.
struct PlatformState {
  std::string title;
  std::string error;
  std::unique_ptr<WindowSystem> system;
  bool open = false;
  // The drawable's size as frames are drawn, and a new one reported by the window, applied at the next Cls.
  int width = 0;
  int height = 0;
  int pendingWidth = 0;
  int pendingHeight = 0;
  int resizes = 0;  // new sizes applied since WindowResized() last asked
  // The frame before this one began at a new size; and so did this one after it: the window is being
  // dragged through sizes, and this frame may be drawn more cheaply than exactly (fonts stand in scaled).
  bool resizedBefore = false;
  bool dragged = false;

  uint8_t clsR = 0, clsG = 0, clsB = 0;

  // The drawing state as set (a group leaves it as it was when the group was drawn).
  struct Drawing {
    int colorR = 255, colorG = 255, colorB = 255;
    float alpha = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0.0f, originY = 0.0f;
    ClipRect viewport;
    int blend = ALPHABLEND;
  };
  Drawing drawing;
  // The state above as primitives are drawn with it: made again only after a setter changed it, since a
  // board draws thousands of primitives between changes.
  DrawState drawState;
  bool drawStateStale = true;
  // Groups of drawing (see RepeatGroup): the next group's number in this frame, the one open, how deep
  // RepeatGroup calls are nested, and the drawing state each group left, by number.
  size_t nextGroup = 0;
  size_t openGroup = 0;
  int groupDepth = 0;
  std::vector<Drawing> groupEnds;
  // A frame starts (or a window opens): its groups are counted from here.
  void RestartGroups() {
    nextGroup = 0;
    groupDepth = 0;
  }
  // The open window's renderer; null while none is open.
  Renderer* renderer = nullptr;
  ImageFont font;
  ImageFont builtinFont;
  // The fonts LoadImageFont made, for a stand-in's nearest size while the window is dragged.
  std::vector<std::weak_ptr<TImageFont>> fontsMade;

  std::map<int, int> keyHits;
  // Presses made with Ctrl held, by key.
  std::map<int, int> controlKeyHits;
  std::array<int, 4> mouseHits{};
  std::array<bool, 4> mouseHeld{};
  int mouseX = 0, mouseY = 0;
  int terminateRequests = 0;
  int focusLosses = 0;

  std::map<int, std::vector<std::shared_ptr<HookRegistration>>> hooks;
  uint64_t nextSequence = 1;
  bool polling = false;

  FramePacing pacing;
  std::map<std::string, IncbinData> incbins;
};

// A colour component as drawn.
inline uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The one platform state (inline: every drawing call asks for it).
inline PlatformState& Platform() {
  static PlatformState state;
  return state;
}

// The renderer of the open window; null when none is open.
inline Renderer* ActiveRenderer() { return Platform().renderer; }

// Treats a hangup (the terminal the game was started from has closed) as a close request from now on. A
// hangup that is ignored (the game was started with nohup) stays ignored.
void HandleHangup();

}  // namespace platform
