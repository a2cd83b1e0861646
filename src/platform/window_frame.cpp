// The platform API's window and frame: opening and closing the window, clearing, showing frames, ending; and
// the clipboard, which the window system keeps.
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/forced_end.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {

void UseWindowSystem(std::unique_ptr<WindowSystem> system) {
  EndGraphics();
  Platform().system = std::move(system);
}

namespace {

// Makes a new drawable size reported by the window the one frames are drawn at: the viewport, when it was
// the whole window, becomes the whole new window, and the renderer makes everything again for it. A new
// size in two frames running is a window being dragged through sizes.
void ApplyPendingSize(PlatformState& s) {
  const int width = s.pendingWidth;
  const int height = s.pendingHeight;
  const bool resized = width > 0 && height > 0 && (width != s.width || height != s.height);
  s.dragged = resized && s.resizedBefore;
  s.resizedBefore = resized;
  if (!resized) return;
  if (s.drawing.viewport == ClipRect{0, 0, s.width, s.height}) {
    s.drawing.viewport = {0, 0, width, height};
    s.drawStateStale = true;
  }
  s.width = width;
  s.height = height;
  if (s.renderer != nullptr) s.renderer->Resize(width, height, s.dragged);
  ++s.resizes;
}

}  // namespace

const FrameTimes& LastFrameTimes() { return Platform().pacing.Last(); }

}  // namespace platform

using platform::Platform;

void AppTitle(const std::string& title) {
  const platform::TDisplayWait wait;
  Platform().title = title;
  if (Platform().open) Platform().system->SetTitle(title);
}

bool OpenDisplay() {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  s.error.clear();
  if (!s.system) s.system = platform::MakeSdlWindowSystem();
  return s.system->Connect(s.error);
}

int Graphics(int width, int height, int /*depth*/, int /*hertz*/, int flags) {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  EndGraphics();
  s.error.clear();
  if (!s.system) s.system = platform::MakeSdlWindowSystem();
  if (width <= 0 || height <= 0) {
    s.error = "invalid window size " + std::to_string(width) + " x " + std::to_string(height);
    return 0;
  }
  s.system->SetOpenFlags(flags);
  if (!s.system->Open(s.title, width, height, s.error)) return 0;
  platform::HandleHangup();
  s.open = true;
  s.renderer = &s.system->GetRenderer();
  s.RestartGroups();
  // Drawing and the pointer are in the drawable's pixels, which may be more than the window's (width and
  // height stay as asked where they are the same).
  s.system->DrawableSize(width, height);
  s.width = width;
  s.height = height;
  s.pendingWidth = width;
  s.pendingHeight = height;
  s.resizes = 0;
  s.resizedBefore = false;
  s.dragged = false;
  s.drawing.viewport = {0, 0, width, height};
  s.drawStateStale = true;
  s.pacing.Restart();
  return 1;
}

const std::string& GraphicsError() { return Platform().error; }
int GraphicsWidth() { return Platform().width; }
int GraphicsHeight() { return Platform().height; }

bool WindowResized() { return std::exchange(Platform().resizes, 0) != 0; }

float WindowScale() {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  if (!s.system) return 1.0f;
  return s.system->WindowScale();
}

bool DesktopArea(int& width, int& height) {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  return s.system && s.system->UsableArea(width, height);
}

void SetMinimumWindowSize(int width, int height) {
  const platform::TDisplayWait wait;
  if (Platform().open) Platform().system->SetMinimumSize(width, height);
}

void ToggleFullscreen() {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  if (s.open) s.system->SetFullscreen((s.system->State() & GRAPHICS_FULLSCREEN) == 0);
}

int WindowState() {
  const platform::TDisplayWait wait;
  return Platform().open ? Platform().system->State() : 0;
}

bool RestoredWindowSize(int& width, int& height) {
  const platform::TDisplayWait wait;
  return Platform().open && Platform().system->RestoredSize(width, height);
}

void EndGraphics() {
  // The sound device goes first, while SDL is still up (its thread waits on no display).
  StopSound();
  const platform::TDisplayWait wait;
  auto& s = Platform();
  if (s.open) s.system->Close();
  s.open = false;
  s.renderer = nullptr;
}

void SetClsColor(int r, int g, int b) {
  Platform().clsR = platform::ClampByte(r);
  Platform().clsG = platform::ClampByte(g);
  Platform().clsB = platform::ClampByte(b);
}

void Cls() {
  platform::ApplyPendingSize(Platform());
  Platform().RestartGroups();
  if (auto* renderer = platform::ActiveRenderer())
    renderer->Clear(Platform().clsR, Platform().clsG, Platform().clsB);
}

void Flip(int sync) {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  s.RestartGroups();
  renderer->Finish();
  if (sync == -1) {
    s.pacing.ShowPaced(s.system->GetClock(), *renderer);
  } else {
    renderer->Present();
  }
}

void EndProgram() {
  auto& s = Platform();
  if (!s.system) std::exit(0);
  EndGraphics();
  s.system->EndProgram();
}

bool SetClipboardText(const std::string& text) {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  return s.open && s.system->SetClipboard(text);
}

std::string GetClipboardText() {
  const platform::TDisplayWait wait;
  auto& s = Platform();
  return s.open ? s.system->GetClipboard() : std::string();
}
